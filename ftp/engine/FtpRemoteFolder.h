#pragma once
// The FTP engine as a remote folder: FtpClient behind the protocol-neutral interface the
// window's panels speak. What only FTP has stays here: the image type before each transfer,
// the offer of passive mode when the server refuses an active data connection, and a Cancel
// that stops a transfer only once its bytes move (stopping any other wait would end the
// session).
#include <functional>

#include "ftp/engine/FtpClient.h"
#include "ftp/engine/RemoteFolder.h"

namespace pelftp::engine {

class FtpRemoteFolder : public RemoteFolder {
  Q_OBJECT
public:
  explicit FtpRemoteFolder(QObject* parent = nullptr);

  // The engine, for what is set before connecting (host, log-in, mode, encryption, time-outs,
  // certificates).
  FtpClient& client() const { return *m_client; }

  // Asked with the server's refusal when an active data connection is refused; true switches
  // to passive mode and the step is tried again. Without it, or answered false, the step
  // fails with RemoteStepDeclined.
  void setPassiveModeOffer(std::function<bool(const QString& refusal)> offer) { m_offerPassive = std::move(offer); }

  bool connected() const override;
  bool busy() const override;
  void connectToServer() override;
  void disconnectFromServer() override;
  void cancel() override;
  QString currentDir() override;
  void changeDir(const QString& path) override;
  RemoteListing list() override;
  void makeDirectory(const QString& name) override;
  void removeDirectory(const QString& name) override;
  void deleteFile(const QString& name) override;
  void rename(const QString& oldName, const QString& newName) override;
  void download(const QString& remoteName, const QString& localPath, qint64 expectedSize = -1) override;
  void upload(const QString& localPath, const QString& remoteName, bool viaTemporaryName) override;
  RemoteListing listExact() override;
  bool canResume() override;
  void downloadPart(const QString& remoteName, const QString& partPath, qint64 offset) override;
  void uploadPart(const QString& localPath, const QString& remotePartName, qint64 offset) override;
  qint64 remoteSize(const QString& name) override;
  bool setModifiedTime(const QString& name, const QDateTime& utc) override;
  QDateTime remoteModified(const QString& name) override;

  // A LIST reply's entries as the panels see them.
  static RemoteListing entriesOf(const FtpListing& listing);

private:
  void wireClient();
  // Runs one engine call, its cancel and busy refusals turned into the interface's own.
  template <class Step>
  auto run(Step&& step) -> decltype(step());
  // The same for a step with a data connection: a refused active connection may offer
  // passive mode and go again.
  template <class Step>
  auto runWithData(Step&& step) -> decltype(step());

  FtpClient* m_client = nullptr;
  std::function<bool(const QString&)> m_offerPassive;
  bool m_transferring = false;  // a download() or upload() runs
};

}  // namespace pelftp::engine
