#pragma once
// One running window per user and settings folder: a second start hands its files to the
// running one over a local socket and ends. The socket lives in the user's runtime folder
// ($XDG_RUNTIME_DIR, else the temporary folder with the user id in its name) and only the
// user may connect to it; its name carries a hash of the settings folder, so a copy of the
// program with settings of its own runs apart.
//
// Names travel as their bytes (NameBytes), so a name that is not UTF-8 or that holds a
// line feed arrives as it was.
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace platform {

class InstanceChannel : public QObject {
  Q_OBJECT
public:
  enum class Role {
    HandedOver,  // a running instance took the files: this start ends here
    Listening,   // this is the running instance now
    Alone,       // no channel could be made; this start runs on its own (reported on stderr)
  };

  // `program` names the socket ("orvane"); `scope` tells instances apart (the settings folder).
  InstanceChannel(const QString& program, const QString& scope, QObject* parent = nullptr);
  ~InstanceChannel() override;

  QString socketPath() const { return m_socketPath; }

  // Hands `files` to the running instance, or becomes it. Two starts at the same moment
  // decide under a lock file, so that exactly one listens. A socket left behind by an
  // instance that was killed is replaced.
  Role claim(const QStringList& files);

  // Sends `files` to the running instance; true once it confirmed them.
  bool handOver(const QStringList& files);

signals:
  // Files a later start handed over (possibly none: it only asked to be shown).
  void filesHandedOver(const QStringList& files);

private:
  bool listen();
  void acceptConnection();
  void readRequest(QLocalSocket* socket);

  QString m_socketPath;
  std::unique_ptr<QLocalServer> m_server;
};

}  // namespace platform
