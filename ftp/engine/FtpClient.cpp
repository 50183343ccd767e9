#include "ftp/engine/FtpClient.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostInfo>
#include <QIODevice>
#include <QLoggingCategory>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>
#include <optional>

#include "ftp/engine/FtpDataChannel.h"
#include "platform/NameBytes.h"

namespace pelftp::engine {

using namespace ::platform;

Q_LOGGING_CATEGORY(ftpSession, "pelftp.session", QtInfoMsg)

// ---------------------------------------------------------------- helpers

FtpCancelled::FtpCancelled() : FtpError(QStringLiteral("Operation cancelled")) {}
FtpActiveModeRefused::FtpActiveModeRefused(const QString& replyLine)
    : FtpError(QStringLiteral("The server refused the active data connection: %1").arg(replyLine)) {}
FtpBusy::FtpBusy() : FtpError(QStringLiteral("Busy: another command is still waiting for the server")) {}

FtpHostPort splitHostPort(const QString& text) {
  FtpHostPort result;
  QString rest = text.trimmed();
  QString portText;
  if (rest.startsWith(u'[')) {
    const qsizetype close = rest.indexOf(u']');
    if (close < 0) return {rest, 21, false};
    result.host = rest.mid(1, close - 1);
    const QString after = rest.mid(close + 1);
    if (after.startsWith(u':'))
      portText = after.mid(1);
    else if (!after.isEmpty())
      result.valid = false;
  } else if (rest.count(u':') == 1) {
    const qsizetype colon = rest.indexOf(u':');
    result.host = rest.left(colon);
    portText = rest.mid(colon + 1);
  } else {
    result.host = rest;  // a bare name, or an IPv6 literal without a port
  }
  if (!portText.isNull()) {
    bool ok = false;
    const uint port = portText.toUInt(&ok);
    if (!ok || port == 0 || port > 65535)
      result.valid = false;
    else
      result.port = quint16(port);
  }
  return result;
}

QString quotedPath(const QString& replyText) {
  const qsizetype first = replyText.indexOf(u'"');
  if (first < 0) return QString();
  const qsizetype second = replyText.indexOf(u'"', first + 1);
  if (second < 0) return QString();
  return replyText.mid(first + 1, second - first - 1);
}

qint64 byteCountInReply(const QString& replyLine) {
  // The reply code in front is no count.
  static const QRegularExpression code(QStringLiteral("^\\d{3}[ -]"));
  const QString text = QString(replyLine).remove(code);
  const qsizetype at = text.indexOf(QStringLiteral("byte"), 0, Qt::CaseInsensitive);
  if (at < 0) return 0;
  static const QRegularExpression number(QStringLiteral("\\d+"));
  qint64 last = 0;
  for (auto it = number.globalMatch(text.left(at)); it.hasNext();) last = it.next().captured().toLongLong();
  return last;
}

// ---------------------------------------------------------------- life

FtpClient::FtpClient(QObject* parent) : QObject(parent), m_control(new QSslSocket(this)) {
  connect(m_control, &QTcpSocket::readyRead, this, &FtpClient::controlReadyRead);
  connect(m_control, &QTcpSocket::disconnected, this, &FtpClient::controlClosed);
  connect(m_control, &QTcpSocket::connected, this, &FtpClient::wake);
  connect(m_control, &QSslSocket::encrypted, this, &FtpClient::wake);
  connect(m_control, &QSslSocket::sslErrors, this, &FtpClient::controlSslErrors);
  connect(m_control, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
    if (m_control->state() != QAbstractSocket::ConnectedState) controlClosed();
  });
}

FtpClient::~FtpClient() {
  // Say goodbye without waiting for the answer: the window is going away.
  blockSignals(true);
  if (controlOpen() && m_control->state() == QAbstractSocket::ConnectedState) {
    m_control->write("QUIT\r\n");
    m_control->waitForBytesWritten(1000);
  }
  m_control->abort();
}

bool FtpClient::connected() const {
  const bool loggedIn = m_phase == Phase::Ready || m_phase == Phase::Transferring || m_phase == Phase::Quitting;
  return loggedIn && m_control->state() == QAbstractSocket::ConnectedState;
}

void FtpClient::setPhase(Phase phase) {
  if (phase == m_phase) return;
  const QMetaEnum names = QMetaEnum::fromType<Phase>();
  qCDebug(ftpSession, "%s -> %s", names.valueToKey(int(m_phase)), names.valueToKey(int(phase)));
  m_phase = phase;
}

FtpClient::Operation::Operation(FtpClient& client, FtpOperation kind, bool needsConnection)
    : m_client(client), m_kind(kind) {
  if (client.m_busy) throw FtpBusy();
  if (needsConnection && !client.connected()) throw FtpError(QStringLiteral("Not connected"));
  client.m_busy = true;
  client.m_cancelled = false;
  client.m_replies.clear();
  client.m_wakePending = false;
}

FtpClient::Operation::~Operation() {
  m_client.m_busy = false;
  m_client.m_cancelled = false;
}

// ---------------------------------------------------------------- waiting

void FtpClient::wake() {
  m_wakePending = true;
  if (m_loop) m_loop->quit();
}

QString FtpClient::stalledText(qint64 done, qint64 total) const {
  // The counts tell how far it got; a stalled transfer is no slow data connection.
  const QString seconds = QString::number(m_timeouts.dataIdleMs / 1000.0);
  const QString counts =
      total > 0 ? QStringLiteral("%1 of %2 bytes").arg(done).arg(total) : QStringLiteral("%1 bytes").arg(done);
  return QStringLiteral("Transfer stopped: no data for %1 s (%2)").arg(seconds, counts);
}

void FtpClient::waitForEvent(int timeoutMs, const QString& timeoutText, FtpOperation kind) {
  waitForEvent(
      timeoutMs, [&timeoutText] { return timeoutText; }, kind);
}

void FtpClient::waitForEvent(int timeoutMs, const std::function<QString()>& timeoutText, FtpOperation kind) {
  bool timedOut = false;
  if (!m_wakePending) {
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, [&] {
      timedOut = true;
      loop.quit();
    });
    timer.start(timeoutMs);
    m_loop = &loop;
    loop.exec();
    m_loop = nullptr;
  }
  m_wakePending = false;
  if (m_cancelled) {
    m_cancelled = false;
    // A transfer that is cancelled is aborted on the same session (ABOR); any other wait
    // leaves the server's state unknown, so the session ends.
    if (m_phase != Phase::Transferring) closeControl(true);
    throw FtpCancelled();
  }
  // Replies that came before the connection closed (a 421) are read first.
  if (m_phase == Phase::Dropped && m_replies.isEmpty()) {
    const QString reason = m_lostReason.isEmpty() ? QStringLiteral("Connection closed by the server") : m_lostReason;
    m_lostReason.clear();
    fail(kind, reason, true);
  }
  // After a time-out the server's state is unknown: the session ends.
  if (timedOut) fail(kind, timeoutText(), true);
}

FtpReply FtpClient::waitForReply(FtpOperation kind) {
  while (m_replies.isEmpty())
    waitForEvent(m_timeouts.replyMs, QStringLiteral("Timed out waiting for the server's reply"), kind);
  return m_replies.takeFirst();
}

void FtpClient::cancel() {
  if (!m_loop) return;
  m_cancelled = true;
  m_loop->quit();
}

// ---------------------------------------------------------------- control connection

// The refusal of a command line holding a control character ("" when it holds none); it
// quotes `shown`, so a password never appears.
static QString controlCharacterRefusal(const QString& commandText, const QString& shown) {
  for (const QChar c : commandText) {
    if (c.unicode() >= 0x20 && c.unicode() != 0x7f) continue;
    QString visible = visibleName(shown);
    visible.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
    return QStringLiteral("Not sent: \"%1\" holds a line break or another control character").arg(visible);
  }
  return QString();
}

void FtpClient::sendLine(const QString& text, const QString& shown) {
  // A CR or LF inside a name would end the command early and start another one.
  const QString refusal = controlCharacterRefusal(text, shown);
  if (!refusal.isEmpty()) throw FtpError(refusal);
  emit status(visibleName(shown));
  // Names go back as the server's own bytes, UTF-8 or not.
  m_control->write(nameToBytes(text) + "\r\n");
}

void FtpClient::controlReadyRead() {
  const QList<FtpReply> replies = m_reader.feed(m_control->readAll());
  if (m_reader.overflowed()) {
    m_lostReason = QStringLiteral(
                       "The server's reply is too long (over %1 KiB in a line or %2 KiB in all): "
                       "connection closed")
                       .arg(FtpReplyReader::MaxLineBytes / 1024)
                       .arg(FtpReplyReader::MaxReplyBytes / 1024);
    emit status(m_lostReason);
    if (m_busy) {
      setPhase(Phase::Dropped);
      m_control->abort();
      wake();
    } else {
      closeControl(true);
    }
    return;
  }
  for (const FtpReply& reply : replies) {
    for (const QString& line : reply.lines) emit status(visibleName(line));
    if (reply.code == 0) continue;  // not a reply: shown only
    if (m_busy) {
      m_replies.append(reply);
      wake();
    } else if (reply.code == 421) {
      // The server is going away between commands.
      closeControl(true);
      return;
    }
    // Any other reply between commands answers nothing we asked: shown and dropped.
  }
}

void FtpClient::controlClosed() {
  // A handshake refused over an untrusted certificate: the connect step asks the user.
  if (!controlOpen() || !m_untrustedFingerprint.isEmpty()) {
    wake();  // a connect attempt that failed
    return;
  }
  if (m_control->bytesAvailable() > 0) controlReadyRead();
  if (!controlOpen()) return;
  if (m_busy) {
    setPhase(Phase::Dropped);
    wake();
  } else {
    closeControl(true);
  }
}

void FtpClient::closeControl(bool emitDisconnected) {
  // Cleared first: abort() emits disconnected(), which comes back here.
  const bool wasOpen = controlOpen();
  setPhase(Phase::Closed);
  m_systSent = false;
  m_unixSystem = false;
  m_features.reset();
  m_restAccepted.reset();
  m_imageType = false;
  m_epsvRefused = false;
  m_dataProtected = false;
  m_control->abort();
  m_reader.clear();
  if (wasOpen && emitDisconnected) emit disconnected();
}

FtpReply FtpClient::command(const QString& text, FtpOperation kind) {
  if (m_control->state() != QAbstractSocket::ConnectedState) fail(kind, QStringLiteral("Not connected"));
  sendLine(text, text);
  return waitForReply(kind);
}

FtpReply FtpClient::commandExpecting2xx(const QString& text, FtpOperation kind) {
  const FtpReply reply = command(text, kind);
  if (reply.kind() != 2) fail(kind, reply);
  return reply;
}

void FtpClient::fail(FtpOperation kind, const FtpReply& reply) { fail(kind, reply.text(), reply.code == 421); }

void FtpClient::fail(FtpOperation kind, const QString& message, bool endSession) {
  if (kind == FtpOperation::Connect) {
    emit connectionFailed();
  } else {
    emit failure(kind);
  }
  if (endSession || (controlOpen() && m_control->state() != QAbstractSocket::ConnectedState)) closeControl(true);
  throw FtpError(message);
}

// ---------------------------------------------------------------- connect / disconnect

int FtpClient::startHostLookup(const QString& host, std::function<void(const QHostInfo&)> done) {
  return QHostInfo::lookupHost(host, this, std::move(done));
}

QList<QHostAddress> FtpClient::resolve(const FtpHostPort& target) {
  QHostAddress literal;
  if (literal.setAddress(target.host)) return {literal};
  struct Lookup {
    bool done = false;
    QHostInfo info;
  };
  auto lookup = std::make_shared<Lookup>();
  const int id = startHostLookup(target.host, [this, lookup](const QHostInfo& info) {
    lookup->done = true;
    lookup->info = info;
    wake();
  });
  try {
    while (!lookup->done)
      waitForEvent(m_timeouts.connectMs, QStringLiteral("Timed out looking up %1").arg(target.host),
                   FtpOperation::Connect);
  } catch (...) {
    QHostInfo::abortHostLookup(id);
    throw;
  }
  // IPv4 first, as before; an IPv6 address is tried when no IPv4 one answers.
  QList<QHostAddress> addresses;
  for (const QHostAddress& a : lookup->info.addresses())
    if (a.protocol() == QAbstractSocket::IPv4Protocol) addresses << a;
  for (const QHostAddress& a : lookup->info.addresses())
    if (a.protocol() != QAbstractSocket::IPv4Protocol) addresses << a;
  if (!addresses.isEmpty()) return addresses;
  emit invalidHost();
  throw FtpError(lookup->info.errorString().isEmpty() ? QStringLiteral("Host not found: %1").arg(target.host)
                                                      : lookup->info.errorString());
}

void FtpClient::connectToServer() {
  {
    Operation op(*this, FtpOperation::Connect, false);
    if (controlOpen()) throw FtpError(QStringLiteral("Already connected"));
    const FtpHostPort target = splitHostPort(m_host);
    if (!target.valid || target.host.isEmpty()) {
      emit invalidHost();
      throw FtpError(QStringLiteral("Invalid host: %1").arg(m_host));
    }
    try {
      setPhase(Phase::Connecting);
      const QList<QHostAddress> addresses = resolve(target);
      m_acceptedFingerprint.clear();
      // A second round only follows a certificate the user has just accepted.
      for (bool loggedIn = false; !loggedIn;) {
        setPhase(Phase::Connecting);
        openControl(addresses, target.port);
        setPhase(Phase::LoggingIn);
        try {
          loggedIn = login();
        } catch (const FtpCancelled&) {
          throw;
        } catch (...) {
          closeControl(true);
          throw;
        }
      }
    } catch (...) {
      // No control connection came up: nothing to close, nothing to announce.
      if (m_phase == Phase::Connecting) setPhase(Phase::Closed);
      throw;
    }
  }
  emit connectedToServer();
}

void FtpClient::openControl(const QList<QHostAddress>& addresses, quint16 port) {
  const QString timeoutText = QStringLiteral("Timed out connecting to %1").arg(m_host);
  for (qsizetype i = 0; i < addresses.size(); ++i) {
    m_reader.clear();
    m_control->abort();
    m_control->setSslConfiguration(QSslConfiguration::defaultConfiguration());
    m_control->connectToHost(addresses[i], port);
    while (m_control->state() != QAbstractSocket::ConnectedState) {
      if (m_control->state() == QAbstractSocket::UnconnectedState) break;
      waitForEvent(m_timeouts.connectMs, timeoutText, FtpOperation::Connect);
    }
    if (m_control->state() == QAbstractSocket::ConnectedState) return;
    if (i + 1 == addresses.size()) {
      const QString error = m_control->errorString();
      fail(FtpOperation::Connect, error);
    }
  }
}

bool FtpClient::login() {
  FtpReply greeting = waitForReply(FtpOperation::Connect);
  while (greeting.kind() == 1) greeting = waitForReply(FtpOperation::Connect);  // 120: ready in a moment
  if (greeting.kind() != 2) fail(FtpOperation::Connect, greeting);
  if (m_encryption != FtpEncryption::None) {
    switch (secureControl()) {
      case TlsOutcome::Encrypted:
        break;
      case TlsOutcome::Refused:
        if (m_encryption == FtpEncryption::Required)
          fail(FtpOperation::Connect, QStringLiteral("The server refused FTP over TLS; the password was not sent"),
               true);
        break;
      case TlsOutcome::Untrusted:
        closeControl(false);
        trustUntrusted();
        return false;
    }
  }
  FtpReply reply = command(QStringLiteral("USER ") + m_userId, FtpOperation::Connect);
  if (reply.code == 331) {
    sendLine(QStringLiteral("PASS ") + m_password, QStringLiteral("PASS "));
    reply = waitForReply(FtpOperation::Connect);
  }
  if (reply.kind() != 2) fail(FtpOperation::Connect, reply);
  if (m_phase == Phase::LoggingIn) setPhase(Phase::Ready);  // not when it dropped meanwhile
  return true;
}

void FtpClient::disconnectFromServer() {
  if (!controlOpen()) return;
  if (m_busy) {
    // Another operation waits inside this call's event loop: end the session at once; that
    // operation then ends as cancelled.
    if (m_control->state() == QAbstractSocket::ConnectedState) {
      sendLine(QStringLiteral("QUIT"), QStringLiteral("QUIT"));
      m_control->flush();
    }
    m_cancelled = true;
    closeControl(true);
    wake();
    return;
  }
  {
    Operation op(*this, FtpOperation::Disconnect, false);
    if (m_control->state() == QAbstractSocket::ConnectedState) {
      setPhase(Phase::Quitting);
      sendLine(QStringLiteral("QUIT"), QStringLiteral("QUIT"));
      // The goodbye is awaited briefly; a server that closes first, or says nothing, is no
      // failure: the session ends either way.
      bool timedOut = false;
      QTimer timer;
      timer.setSingleShot(true);
      connect(&timer, &QTimer::timeout, this, [&] {
        timedOut = true;
        wake();
      });
      timer.start(m_timeouts.replyMs);
      while (m_replies.isEmpty() && m_phase == Phase::Quitting && !m_cancelled && !timedOut) {
        QEventLoop loop;
        m_loop = &loop;
        if (!m_wakePending) loop.exec();
        m_loop = nullptr;
        m_wakePending = false;
      }
    }
  }
  closeControl(true);
}

// ---------------------------------------------------------------- folder and listing

QString FtpClient::currentDir() {
  Operation op(*this, FtpOperation::CurrentDir);
  const FtpReply reply = commandExpecting2xx(QStringLiteral("PWD"), FtpOperation::CurrentDir);
  emit success(FtpOperation::CurrentDir);
  return quotedPath(reply.lines.first());
}

void FtpClient::changeDir(const QString& name) {
  Operation op(*this, FtpOperation::ChangeDir);
  commandExpecting2xx(QStringLiteral("CWD ") + name, FtpOperation::ChangeDir);
  emit success(FtpOperation::ChangeDir);
}

QByteArray FtpClient::listingText(const QString& commandText) {
  QByteArray text;
  QBuffer buffer(&text);
  buffer.open(QIODevice::WriteOnly);
  DataExchange exchange;
  exchange.commandText = commandText;
  exchange.kind = FtpOperation::List;
  exchange.sink = &buffer;
  exchange.reportProgress = false;
  runDataExchange(exchange);
  return text;
}

FtpListing FtpClient::list() { return runListing(false); }

FtpListing FtpClient::listWithHidden() { return runListing(true); }

FtpListing FtpClient::runListing(bool withHidden) {
  FtpListing listing;
  {
    Operation op(*this, FtpOperation::List);
    if (!m_systSent) {
      // Every answer selects the same (Unix) parser; a refusal does not matter either.
      const FtpReply system = command(QStringLiteral("SYST"), FtpOperation::List);
      m_unixSystem = system.kind() == 2 && system.text().contains(QLatin1String("UNIX"), Qt::CaseInsensitive);
      m_systSent = true;
    }
    // A server that lists as Unix's ls does takes its "-a", which adds the names starting
    // with a dot (.htaccess) a plain LIST leaves out. One that took "-a" for a name would
    // list nothing, not even "." and "..": then the plain listing has the last word.
    const bool hiddenToo = withHidden && m_unixSystem;
    listing = parseListing(listingText(hiddenToo ? QStringLiteral("LIST -a") : QStringLiteral("LIST")));
    if (hiddenToo && listing.names.isEmpty()) listing = parseListing(listingText(QStringLiteral("LIST")));
  }
  emit success(FtpOperation::List);
  return listing;
}

// ---------------------------------------------------------------- data connections

QString FtpClient::portArgument(const QHostAddress& address, quint16 port) {
  const quint32 ip = address.toIPv4Address();
  return QStringLiteral("%1,%2,%3,%4,%5,%6")
      .arg(ip >> 24)
      .arg((ip >> 16) & 0xff)
      .arg((ip >> 8) & 0xff)
      .arg(ip & 0xff)
      .arg(port >> 8)
      .arg(port & 0xff);
}

FtpReply FtpClient::runDataExchange(DataExchange& ex) {
  const std::unique_ptr<FtpDataChannel> channel = openDataChannel(ex.kind);
  sendLine(ex.commandText, ex.commandText);

  QSslSocket* data = nullptr;  // owned by the channel
  // Any way out but the normal end resets the data connection, so the server sees a failed
  // transfer instead of a short file that ended normally.
  struct ResetOnFailure {
    FtpDataChannel& channel;
    bool armed = true;
    ~ResetOnFailure() {
      if (armed) channel.reset();
    }
  } resetOnFailure{*channel};
  // Back to Ready however the exchange ends, unless the session ended or dropped meanwhile.
  struct TransferPhase {
    FtpClient& client;
    explicit TransferPhase(FtpClient& c) : client(c) {
      if (client.m_phase == Phase::Ready) client.setPhase(Phase::Transferring);
    }
    ~TransferPhase() {
      if (client.m_phase == Phase::Transferring) client.setPhase(Phase::Ready);
    }
  } transferPhase(*this);
  bool preliminary = false;
  bool dataClosed = false;
  std::optional<FtpReply> final;
  qint64 done = 0;

  // File contents move in large pieces with a few of them queued ahead, so the link, not the
  // loop, sets the pace.
  constexpr qint64 kChunk = 256 * 1024;
  constexpr qint64 kSendAhead = 1024 * 1024;
  // Progress follows the packets, but a few redraws a second are all the eye needs; the
  // last count is always reported (an empty transfer reports nothing).
  constexpr qint64 kProgressIntervalMs = 150;
  QElapsedTimer sinceProgress;
  qint64 reported = 0;
  auto progress = [&](bool last) {
    if (!ex.reportProgress) return;
    if (done == reported || (!last && sinceProgress.isValid() && sinceProgress.elapsed() < kProgressIntervalMs)) return;
    sinceProgress.start();
    reported = done;
    if (ex.source)
      emit packetSent(ex.base + done, ex.total);
    else
      emit packetReceived(ex.base + done, ex.total);
  };

  // Received bytes pass through one buffer kept for the whole transfer: taking each piece
  // as a new array (readAll) made the socket allocate and fault in fresh memory every time.
  QByteArray received(ex.sink ? kChunk : 0, Qt::Uninitialized);
  auto pump = [&] {
    if (ex.sink) {
      qint64 n = 0;
      while ((n = data->read(received.data(), received.size())) > 0) {
        if (!writeAll(*ex.sink, received.constData(), n)) fail(ex.kind, ex.sink->errorString());
        done += n;
      }
      progress(false);
    } else {
      data->readAll();
    }
    if (ex.source && data->state() == QAbstractSocket::ConnectedState) {
      while (data->bytesToWrite() < kSendAhead && !ex.source->atEnd()) {
        const QByteArray chunk = ex.source->read(kChunk);
        if (chunk.isEmpty() && !ex.source->atEnd()) fail(ex.kind, ex.source->errorString());
        data->write(chunk);
      }
      if (ex.source->atEnd() && data->bytesToWrite() == 0 && data->encryptedBytesToWrite() == 0)
        data->disconnectFromHost();  // end of file for the server
    }
    if (data->state() == QAbstractSocket::UnconnectedState || data->error() == QAbstractSocket::RemoteHostClosedError) {
      // The server ended the stream. After a TLS close_notify Qt keeps our side of the TCP
      // connection open, and a server that waits for it to close before its final reply
      // (vsftpd) would wait for ever: close it now, everything having been read.
      data->abort();
      dataClosed = true;
    }
  };

  bool serverFailed = false;  // the server itself ended the transfer with a failure reply
  try {
    for (;;) {
      while (!m_replies.isEmpty()) {
        const FtpReply reply = m_replies.takeFirst();
        if (reply.kind() == 1 && !preliminary) {
          preliminary = true;
          if (ex.onPreliminary) {
            const qint64 total = ex.onPreliminary(reply);
            if (total >= 0) ex.total = total;
          }
        } else if (reply.kind() == 2) {
          final = reply;
        } else {
          serverFailed = true;
          fail(ex.kind, reply);  // 3xx where the data should flow, 4xx, 5xx
        }
      }
      if (!data) {
        data = channel->ready();
        if (data) {
          // A bounded read buffer: a slow disk holds the sender back instead of growing memory.
          data->setReadBufferSize(kSendAhead);
          // Full pieces go out at once: no waiting on the peer's delayed acknowledgement.
          data->setSocketOption(QAbstractSocket::LowDelayOption, 1);
          connect(data, &QTcpSocket::readyRead, this, &FtpClient::wake);
          connect(data, &QTcpSocket::bytesWritten, this, [&](qint64 written) {
            if (!ex.source) return;
            done += written;
            progress(false);
            wake();
          });
          // Over TLS the last pieces leave the socket after their bytesWritten(): the end of
          // the file can only be told to the server once they have gone.
          connect(data, &QSslSocket::encryptedBytesWritten, this, &FtpClient::wake);
        } else if (!channel->failure().isEmpty()) {
          fail(ex.kind, channel->failure());
        }
      }
      if (data && !dataClosed) pump();
      if (final && (dataClosed || (!data && !preliminary))) break;
      if (data)
        waitForEvent(
            m_timeouts.dataIdleMs, [&] { return stalledText(done, ex.total); }, ex.kind);
      else
        waitForEvent(preliminary ? m_timeouts.dataIdleMs : m_timeouts.replyMs,
                     QStringLiteral("Timed out waiting for the data connection"), ex.kind);
    }
  } catch (const FtpError&) {
    // Our side gave up (cancel, a local file error, a time-out): the server is told.
    if (!final && !serverFailed) abortOnServer(*channel, ex.kind);
    throw;
  }
  resetOnFailure.armed = false;
  progress(true);
  ex.done = done;
  if (ex.onFinal) ex.onFinal(*final);
  return *final;
}

// How long an abort waits for the server's possible second answer.
constexpr int kAbortSecondReplyMs = 1500;

bool FtpClient::writeAll(QIODevice& target, const char* bytes, qint64 size) {
  // A short write is tried again: the next attempt fails with the system's reason (a full
  // disk), which the first one did not report.
  qint64 written = 0;
  while (written < size) {
    const qint64 n = target.write(bytes + written, size - written);
    if (n <= 0) return false;
    written += n;
  }
  return true;
}

void FtpClient::abortOnServer(FtpDataChannel& channel, FtpOperation kind) {
  channel.reset();
  if (!controlOpen() || m_control->state() != QAbstractSocket::ConnectedState) return;
  // The server answers ABOR with 426 for the transfer and then 226 for the abort; when the
  // transfer had just ended it sends that 226 and then its answer to ABOR (225 or 226). The
  // replies are taken here so that none is mistaken for the answer to a later command.
  try {
    sendLine(QStringLiteral("ABOR"), QStringLiteral("ABOR"));
    FtpReply first = waitForReply(kind);
    // A stop right after the data connection opened may come before the transfer's own
    // "150"/"125" was taken: it answers nothing of the abort.
    while (first.kind() == 1) first = waitForReply(kind);
    if (first.code == 426)
      waitForReply(kind);
    else if (first.code != 225 && replyArrivesWithin(kAbortSecondReplyMs))
      m_replies.takeFirst();
  } catch (const FtpError&) {
    // The session ended while aborting; the original failure is what the caller reports.
  }
}

bool FtpClient::replyArrivesWithin(int ms) {
  // A short look for one more reply that may or may not come: no time-out failure here.
  bool timedOut = false;
  QTimer timer;
  timer.setSingleShot(true);
  connect(&timer, &QTimer::timeout, this, [&] {
    timedOut = true;
    wake();
  });
  timer.start(ms);
  while (m_replies.isEmpty() && !timedOut && controlOpen() && m_phase != Phase::Dropped) {
    QEventLoop loop;
    m_loop = &loop;
    if (!m_wakePending) loop.exec();
    m_loop = nullptr;
    m_wakePending = false;
  }
  return !m_replies.isEmpty();
}

}  // namespace pelftp::engine
