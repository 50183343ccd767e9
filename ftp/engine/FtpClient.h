#pragma once
// The FTP engine of Pelko's FTP: RFC 959 over one control connection, events for every step.
// Data connections are active (PORT, or EPRT over IPv6) unless passive mode is chosen
// (EPSV, PASV when EPSV is refused); explicit FTP over TLS (AUTH TLS, RFC 4217) when chosen.
//
// How waiting works. Every operation is a plain blocking call (connectToServer(), list(),
// download() ...) that sends its commands and then runs a nested QEventLoop until the reply,
// the data connection or a time-out arrives. The window's own events keep running inside
// that loop, so the window stays responsive and can press Cancel. A second exchange never
// starts inside the first: while an operation waits, busy() is true and any other operation
// is refused with FtpBusy (the window checks busy() first and writes a status line instead).
// cancel() and disconnectFromServer() are the exceptions: they may be called while another
// operation waits; the waiting operation then ends with FtpCancelled.
//
// Failures. A 4xx/5xx reply, or a 3xx where a data connection is expected, emits failure()
// and then throws FtpError carrying the server's reply line. Slots connected to the events
// must not throw: exceptions are not carried through signal emission.
//
// Time-outs (connect, every reply, data idle) end the wait with FtpError, so a silent server
// never hangs the window; on a time-out the control connection is closed (not connected).
#include <QByteArray>
#include <QDateTime>
#include <QHostAddress>
#include <QHostInfo>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "ftp/engine/FtpListing.h"
#include "ftp/engine/FtpOptions.h"
#include "ftp/engine/FtpReply.h"
#include "ftp/engine/RemoteFolder.h"
#include "platform/AppError.h"

class QEventLoop;
class QFile;
class QFileDevice;
class QIODevice;
class QSslCertificate;
class QSslError;
class QSslSocket;
class QTcpServer;
class QTcpSocket;
class QTimer;

namespace pelftp::engine {

class FtpDataChannel;

// What the engine asks about a certificate that the system's trusted roots do not vouch for.
struct FtpCertificateQuestion {
  QString host;          // as typed ("name:port")
  QString fingerprint;   // SHA-256 of the certificate, "AB:CD:..."
  QStringList problems;  // the verification errors, in words
};

// Kinds of operation, as reported by success() and failure().
enum class FtpOperation {
  Connect,
  Disconnect,
  CurrentDir,
  ChangeDir,
  List,
  MakeDir,
  RemoveDir,
  Delete,
  Rename,
  Type,
  Download,
  Upload,
  Features,      // FEAT: what the server offers beyond RFC 959 (no success event)
  Size,          // SIZE
  ModifiedTime,  // MDTM
  SetTime,       // MFMT, or MDTM with a time
};

// A failed operation; message() is the server's reply line or the engine's own text.
class FtpError : public RemoteError {
public:
  using RemoteError::RemoteError;
};
// The operation was stopped by cancel() or disconnectFromServer(): the window shows no box.
class FtpCancelled : public FtpError {
public:
  FtpCancelled();
};
// The server refused the data connection announced with "PORT"/"EPRT": passive mode may work.
class FtpActiveModeRefused : public FtpError {
public:
  explicit FtpActiveModeRefused(const QString& replyLine);
};
// Another operation is still waiting for the server.
class FtpBusy : public FtpError {
public:
  FtpBusy();
};

// The text between the first two double quotes of a PWD reply ("" when there is none).
QString quotedPath(const QString& replyText);

// The last number before the first "BYTE" (any case) in a reply line, its reply code not
// counted; 0 when there is none.
qint64 byteCountInReply(const QString& replyLine);

class FtpClient : public QObject {
  Q_OBJECT
public:
  explicit FtpClient(QObject* parent = nullptr);
  // Closes a connection still open with "QUIT".
  ~FtpClient() override;

  // What connect uses.
  void setHost(const QString& hostAndPort) { m_host = hostAndPort; }
  QString host() const { return m_host; }
  void setUserId(const QString& userId) { m_userId = userId; }
  QString userId() const { return m_userId; }
  void setPassword(const QString& password) { m_password = password; }
  // Passive data connections (the client connects to the server); off: active, as before.
  void setPassive(bool passive) { m_passive = passive; }
  bool passive() const { return m_passive; }
  void setEncryption(FtpEncryption encryption) { m_encryption = encryption; }
  FtpEncryption encryption() const { return m_encryption; }
  // Fingerprints already accepted by the user, per host ("" when none): a certificate with
  // that fingerprint is taken without asking; another one for that host is refused.
  void setKnownFingerprint(std::function<QString(const QString& host)> lookup) {
    m_knownFingerprint = std::move(lookup);
  }
  // Asked when a certificate is untrusted and its host has no fingerprint on record; true
  // accepts it, and certificateAccepted() then tells the fingerprint to remember.
  void setCertificateQuestion(std::function<bool(const FtpCertificateQuestion&)> ask) { m_askTrust = std::move(ask); }
  // True once the control connection runs over TLS.
  bool encrypted() const;

  // Time-outs in milliseconds (connect incl. name look-up, each reply, data connection idle).
  struct Timeouts {
    int connectMs = 20000;
    int replyMs = 30000;
    int dataIdleMs = 30000;
  };
  void setTimeouts(const Timeouts& timeouts) { m_timeouts = timeouts; }
  Timeouts timeouts() const { return m_timeouts; }

  bool connected() const;
  bool busy() const { return m_busy; }

  // Where the session is. Each change is logged in the category "pelftp.session" at debug
  // level (off unless enabled, e.g. QT_LOGGING_RULES="pelftp.session.debug=true").
  enum class Phase {
    Closed,        // no control connection
    Connecting,    // looking up the host, opening the control connection
    LoggingIn,     // the control connection is up: greeting, TLS, USER and PASS
    Ready,         // logged in; commands are exchanged in this phase
    Transferring,  // a data exchange runs: a cancel aborts the transfer and keeps the session
    Quitting,      // "QUIT" sent, the goodbye awaited
    Dropped,       // the control connection went away while an operation waited: it fails next
  };
  Q_ENUM(Phase)
  Phase phase() const { return m_phase; }

  // Opens the control connection, reads the greeting, USER, PASS when asked for (331).
  // Emits connected(); on failure connectionFailed() or invalidHost() and throws FtpError.
  void connectToServer();
  // "QUIT" and close; emits disconnected(). Allowed while another operation waits (it is cancelled).
  void disconnectFromServer();
  // Stops the wait or transfer in progress; does nothing when nothing waits.
  void cancel();

  // "PWD": the quoted path of the reply.
  QString currentDir();
  // "CWD name": success(ChangeDir).
  void changeDir(const QString& name);
  // "SYST" once per connection, then "PORT" and "LIST": success(List).
  FtpListing list();
  // The same with the names that start with a dot ("LIST -a" to a Unix server).
  FtpListing listWithHidden();

  // Remote operations and transfers (bodies in FtpTransfers.cpp).
  void makeDirectory(const QString& name);                      // "MKD name": success(MakeDir)
  void removeDirectory(const QString& name);                    // "RMD name": success(RemoveDir)
  void deleteFile(const QString& name);                         // "DELE name": success(Delete)
  void rename(const QString& oldName, const QString& newName);  // "RNFR", on 350 "RNTO": success(Rename)
  void setImageType();                                          // "TYPE I" (no success event)
  // "PORT", "RETR name"; the bytes go to `target`; packetReceived() per packet; success(Download).
  // The size the listing showed (-1: none) stands in when neither SIZE nor the server's
  // replies name one. Fewer or more bytes than the size known fail the download.
  void download(const QString& remoteName, QIODevice& target, qint64 listedSize = -1);
  // The same into a local file, created or overwritten only when the whole file came.
  void download(const QString& remoteName, const QString& localPath, qint64 listedSize = -1);
  // "PORT", "STOR name" with `size` bytes of `source`; packetSent() per packet; success(Upload).
  void upload(QIODevice& source, qint64 size, const QString& remoteName);
  // The same from a local file (AppError cannotOpen when it cannot be read).
  void upload(const QString& localPath, const QString& remoteName);
  // Upload to temporaryUploadName(), then "RNFR"/"RNTO" onto the name; on any failure the
  // temporary file is deleted (while the session lasts) and the old version stays.
  void uploadViaTemporaryName(QIODevice& source, qint64 size, const QString& remoteName);
  void uploadViaTemporaryName(const QString& localPath, const QString& remoteName);
  static QString temporaryUploadName(const QString& remoteName);

  // ---- resuming, sizes, exact times (FtpResume.cpp) ----

  // "FEAT" once per connection: the feature lines the server listed, each trimmed (empty
  // when it lists none or refuses the command).
  QStringList features();
  // The feature line whose first word is `name` (any case), "" when the server lists none.
  QString feature(const QString& name);
  // Whether transfers may start at an offset: "REST STREAM" listed, or else a "REST 0" taken
  // (asked once per connection).
  bool canResume();
  // "SIZE name" (after "TYPE I", which some servers need for it): the size; -1 when the
  // server does not offer the command; a refusal (no such file) fails with its reply.
  qint64 fileSize(const QString& name);
  // "MDTM name": the exact UTC time; invalid when the server does not offer the command; a
  // refusal fails with its reply.
  QDateTime modifiedTime(const QString& name);
  // "MFMT time name" where listed, else "MDTM time name" (read back to see that it took)
  // where MDTM is listed. False when the server offers neither; a refusal of MFMT fails.
  bool setModifiedTime(const QString& name, const QDateTime& utc);
  // The remote file's bytes from `offset` on ("REST offset", "RETR name") written to
  // `target` as they come; success(Download). Progress and the size check count the offset.
  void downloadFrom(const QString& remoteName, QIODevice& target, qint64 offset);
  // `source`'s bytes from `offset` on (it is positioned there) written onto the remote file
  // at `offset`: "REST offset" and "STOR name", or "APPE name" where REST is refused and the
  // remote file is exactly `offset` long; from 0 a plain "STOR". A resumed file whose size
  // afterwards is not `size` (the part was longer) fails. success(Upload).
  void uploadFrom(QIODevice& source, qint64 size, const QString& remoteName, qint64 offset);
  // The same with a local part file, created when missing and first cut to `offset` bytes;
  // it keeps what arrived on any failure or cancel, and is on the disk when this returns.
  void downloadPart(const QString& remoteName, const QString& partPath, qint64 offset);
  // The same from a local file (AppError cannotOpen when it cannot be read).
  void uploadPart(const QString& localPath, const QString& remoteName, qint64 offset);
  // "MLSD" on a data connection: the current folder's facts (the caller checks that
  // feature("MLST") is there first).
  QByteArray machineListing();

signals:
  void status(const QString& text);  // each command sent ("PASS " without the password), each reply line
  void connectedToServer();
  void disconnected();
  void success(FtpOperation kind);
  void failure(FtpOperation kind);
  void connectionFailed();
  void invalidHost();
  void packetSent(qint64 done, qint64 total);
  void packetReceived(qint64 done, qint64 total);
  // The user accepted this certificate for `host`: remember it.
  void certificateAccepted(const QString& host, const QString& fingerprint);

protected:
  // ---- building blocks shared by every operation (FtpClient.cpp) ----

  // Marks the engine busy for one operation; throws FtpBusy when another one waits, and
  // FtpError("Not connected") when `needsConnection` and there is no connection.
  class Operation {
  public:
    Operation(FtpClient& client, FtpOperation kind, bool needsConnection = true);
    ~Operation();
    FtpOperation kind() const { return m_kind; }

  private:
    FtpClient& m_client;
    FtpOperation m_kind;
  };

  // Sends one command (its status line shows it as sent) and waits for the next reply,
  // whatever its code (a 1xx is returned as it is).
  FtpReply command(const QString& text, FtpOperation kind);
  // Sends one command and expects a 2xx reply; anything else is a failure of `kind`.
  FtpReply commandExpecting2xx(const QString& text, FtpOperation kind);
  // failure(kind) (connectionFailed() for a connect), then throws FtpError with the reply's
  // line. A 421 also ends the session (disconnected()).
  [[noreturn]] void fail(FtpOperation kind, const FtpReply& reply);
  [[noreturn]] void fail(FtpOperation kind, const QString& message, bool endSession = false);

  // One data exchange: a data channel (a fresh listener announced with "PORT"/"EPRT", or a
  // connection to the port "EPSV"/"PASV" names), then `commandText`; reads the replies while accepting the data
  // connection (in whatever order the server does them), moves the bytes, then waits for the final 2xx reply. Received
  // bytes go to `sink` (null: dropped); the bytes of `source` are sent when given. A listing reports no packets: the
  // status area keeps its lines. `onPreliminary` sees the 1xx reply and may return the total for the progress events
  // (-1 keeps `total`); `onFinal` sees the closing 2xx reply.
  struct DataExchange {
    QString commandText;
    qint64 base = 0;  // bytes already in place before this exchange (a resume): progress counts them
    FtpOperation kind = FtpOperation::List;
    QIODevice* sink = nullptr;
    QIODevice* source = nullptr;
    qint64 total = 0;
    bool reportProgress = true;  // packetSent()/packetReceived() per packet (off for listings)
    std::function<qint64(const FtpReply& preliminary)> onPreliminary;
    std::function<void(const FtpReply& final)> onFinal;
    qint64 done = 0;  // bytes moved, set when the exchange ends normally
  };
  FtpReply runDataExchange(DataExchange& exchange);
  // The bytes a listing command (LIST, MLSD) sends over its data connection.
  QByteArray listingText(const QString& commandText);
  FtpListing runListing(bool withHidden);

  // Writes every byte; false when the device refuses (its errorString() says why).
  static bool writeAll(QIODevice& target, const char* bytes, qint64 size);
  // Resets the data connection and sends "ABOR", taking the server's answers to it.
  void abortOnServer(FtpDataChannel& channel, FtpOperation kind);
  // True when a reply is waiting or arrives within `ms` (no failure when none does).
  bool replyArrivesWithin(int ms);
  // "SIZE", the data channel, "RETR name" into `target`; fails a download shorter or longer
  // than its known size.
  void receive(const QString& remoteName, QIODevice& target, qint64 listedSize);
  // "DELE name" whose outcome is ignored (nothing when not connected).
  void discardRemoteFile(const QString& name);
  // Opens a local file for upload: never blocks, refuses anything but a regular file.
  static void openRegularFile(const QString& localPath, QFile& file);
  // Renames a download saved under a stand-in name to its real name's bytes; on failure the
  // stand-in is removed and the error names the file.
  static void moveIntoPlace(const QString& standIn, const QString& localPath);
  // "Unable to write to {path}: {the system's reason}".
  static platform::AppError localWriteError(const QString& localPath, const QFileDevice& file);

  // "h1,h2,h3,h4,p1,p2" of PORT.
  static QString portArgument(const QHostAddress& address, quint16 port);

  // Starts looking up a host name; `done` gets the answer. Returns the look-up's id (for
  // QHostInfo::abortHostLookup). A test stands in for a name server that never answers here.
  virtual int startHostLookup(const QString& host, std::function<void(const QHostInfo&)> done);

public:
  // "|2|::1|port|" of EPRT (|1| for IPv4).
  static QString eprtArgument(const QHostAddress& address, quint16 port);
  // The port of an EPSV reply ("229 ... (|||6446|)"), 0 when it names none.
  static quint16 epsvPort(const QString& replyLine);
  // The port of a PASV reply ("227 ... (h1,h2,h3,h4,p1,p2)"), 0 when it names none. The
  // address in it is not used: data goes to the control connection's peer.
  static quint16 pasvPort(const QString& replyLine);
  // "AB:CD:..." SHA-256 of a certificate.
  static QString fingerprintOf(const QSslCertificate& certificate);

private:
  // Runs the nested loop until something happens (a reply, a data event, a connection
  // change), the time-out passes or cancel() is called; throws FtpCancelled, or fails the
  // operation on a time-out or a lost connection.
  void waitForEvent(int timeoutMs, const QString& timeoutText, FtpOperation kind);
  // The same, the time-out's text made only when it is needed.
  void waitForEvent(int timeoutMs, const std::function<QString()>& timeoutText, FtpOperation kind);
  // "Transfer stopped: no data for 30 s (100000 of 200000 bytes)".
  QString stalledText(qint64 done, qint64 total) const;
  FtpReply waitForReply(FtpOperation kind);
  void wake();
  void sendLine(const QString& text, const QString& shown);
  void controlReadyRead();
  void controlClosed();
  void closeControl(bool emitDisconnected);
  void setPhase(Phase phase);
  // The control connection has been opened and not yet closed (it may have dropped since).
  bool controlOpen() const { return m_phase != Phase::Closed && m_phase != Phase::Connecting; }
  QList<QHostAddress> resolve(const FtpHostPort& target);
  void openControl(const QList<QHostAddress>& addresses, quint16 port);
  bool login();  // false: a certificate was just accepted, connect again
  // ---- TLS (FtpSecurity.cpp) ----
  enum class TlsOutcome { Encrypted, Refused, Untrusted };
  // "AUTH TLS" and the handshake, then "PBSZ 0" and "PROT P".
  TlsOutcome secureControl();
  void controlSslErrors(const QList<QSslError>& errors);
  bool trustUntrusted();
  void prepareDataEncryption(QSslSocket& data);
  // ---- data channel (FtpDataChannel.cpp) ----
  std::unique_ptr<FtpDataChannel> openDataChannel(FtpOperation kind);
  // "SIZE name": the size, or -1 when the server gives none.
  qint64 remoteSize(const QString& name);
  // The reply's time "YYYYMMDDHHMMSS[.sss]" in UTC; invalid when the reply has none.
  static QDateTime replyTime(const FtpReply& reply);
  // "REST offset"; the server takes it with 350.
  FtpReply restartAt(qint64 offset, FtpOperation kind);
  // "TYPE I" unless this session is already in it.
  void ensureImageType(FtpOperation kind);

  QString m_host;
  QString m_userId;
  QString m_password;
  Timeouts m_timeouts;

  bool m_passive = false;
  FtpEncryption m_encryption = FtpEncryption::None;
  std::function<QString(const QString&)> m_knownFingerprint;
  std::function<bool(const FtpCertificateQuestion&)> m_askTrust;
  // The certificate the last handshake failed on, and why; and the one accepted this session.
  QString m_untrustedFingerprint;
  QStringList m_untrustedProblems;
  bool m_fingerprintChanged = false;
  QString m_acceptedFingerprint;
  bool m_epsvRefused = false;
  bool m_dataProtected = false;  // "PROT P" accepted: data connections run over TLS too

  QSslSocket* m_control = nullptr;
  FtpReplyReader m_reader;
  QList<FtpReply> m_replies;  // replies of the running operation not yet taken
  Phase m_phase = Phase::Closed;
  bool m_systSent = false;
  bool m_unixSystem = false;  // SYST said UNIX: LIST takes ls's options
  // What this session has learned of the server (cleared when it ends).
  std::optional<QStringList> m_features;
  std::optional<bool> m_restAccepted;
  bool m_imageType = false;  // "SYST" went on this session (what the server learned, not a phase)
  // An operation runs (its call is on the stack). Not a phase: the session may close under a
  // running operation, which stays busy until its call returns, so that nothing started from a
  // disconnected() slot runs inside it.
  bool m_busy = false;
  // Requests to the waiting loop, taken by the waiter: cancel() asked; an event arrived.
  bool m_cancelled = false;
  bool m_wakePending = false;
  QString m_lostReason;  // why we closed the control connection ourselves, for the waiting operation
  QPointer<QEventLoop> m_loop;
};

}  // namespace pelftp::engine
