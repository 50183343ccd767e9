// The window's side of passive mode and TLS (options from the connection dialog, the
// certificate question, fingerprints remembered in "pelftp.ini") and the transfer bar.
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>

#include "ftp/cdlgConnect.h"
#include "ftp/cftp.h"
#include "platform/TIniFile.h"
#include "platform/UiServices.h"

namespace pelftp {

using namespace ::platform;

namespace {

// INI section that holds the remembered certificate fingerprints, one key per host and port;
// lookup and storage both use it.
const QString kCertificates = QStringLiteral("Certificates");

// "name,port": a key an INI line can hold (an IPv6 literal's brackets would read as a section).
QString certificateKey(const QString& hostAndPort) {
  const FtpHostPort target = splitHostPort(hostAndPort);
  // Lowercasing the host makes differently cased spellings share one key; for example "Srv:2121"
  // becomes "srv,2121".
  return QStringLiteral("%1,%2").arg(target.host.toLower()).arg(target.port);
}

qint64 steadyMs() {
  // One clock started on the first call: the values are milliseconds since then, so only their
  // differences carry meaning.
  static QElapsedTimer clock;
  if (!clock.isValid()) clock.start();
  return clock.elapsed();
}

}  // namespace

QWidget* TForm1::createTransferRow() {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  pbTransfer = new QProgressBar(row);
  pbTransfer->setObjectName(QStringLiteral("pbTransfer"));
  pbTransfer->setTextVisible(true);
  pbTransfer->setFixedHeight(18);
  btnCancelTransfer = new QPushButton(QStringLiteral("Cancel"), row);
  btnCancelTransfer->setObjectName(QStringLiteral("btnCancelTransfer"));
  btnCancelTransfer->setToolTip(QStringLiteral("Stop the transfer (Esc); the old files stay as they were"));
  btnCancelTransfer->setFixedHeight(18);
  // Disabled until a transfer enables it; the Esc handler checks this, so Esc does nothing between
  // transfers.
  btnCancelTransfer->setEnabled(false);
  connect(btnCancelTransfer, &QPushButton::clicked, this, &TForm1::btnCancelTransferClick);
  // Esc stops at once (a button's own shortcut clicks only after a short animation).
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, [this] {
    if (btnCancelTransfer->isEnabled()) btnCancelTransfer->click();
  });
  layout->addWidget(pbTransfer, 1);
  layout->addWidget(btnCancelTransfer);
  // The row starts with an empty bar and no text.
  resetTransferBar();
  return row;
}

void TForm1::resetTransferBar() {
  m_meter.reset();
  // The range is restored because showTransferProgress may have left the bar at 0..0, its busy
  // state.
  pbTransfer->setRange(0, 100);
  pbTransfer->setValue(0);
  pbTransfer->setFormat(QString());
}

void TForm1::wireSecurityAndProgress() {
  const QString iniPath = AppPath + QStringLiteral("pelftp.ini");
  NMFTP1->setKnownFingerprint([iniPath](const QString& host) {
    // The INI file is read afresh on each lookup, so a fingerprint stored after an acceptance is
    // found on the next connection.
    return TIniFile(iniPath).ReadString(kCertificates, certificateKey(host), QString());
  });
  NMFTP1->setCertificateQuestion([this](const FtpCertificateQuestion& q) { return askTrustCertificate(q); });
  connect(NMFTP1, &FtpClient::certificateAccepted, this, [iniPath](const QString& host, const QString& fingerprint) {
    // The key comes from the same certificateKey as the lookup, so a stored fingerprint is found
    // again for that host and port.
    runGuarded([&] { TIniFile(iniPath).WriteString(kCertificates, certificateKey(host), fingerprint); });
  });
  // Uploads and downloads drive the same bar.
  connect(NMFTP1, &FtpClient::packetSent, this, &TForm1::showTransferProgress);
  connect(NMFTP1, &FtpClient::packetReceived, this, &TForm1::showTransferProgress);
}

void TForm1::applyConnectionOptions() {
  // The options are taken from the dialog on each call, so a change in the dialog counts only once
  // this runs again.
  NMFTP1->setPassive(m_dlgConnect->passive());
  NMFTP1->setEncryption(m_dlgConnect->encryption());
}

bool TForm1::askTrustCertificate(const FtpCertificateQuestion& q) {
  const QString text = QStringLiteral(
                           "The certificate of %1 is not trusted:\n%2\n\nSHA-256 fingerprint:\n%3\n\n"
                           "Compare it with the one your host publishes. Accept it and remember it for this host?")
                           .arg(q.host, q.problems.join(QLatin1Char('\n')), q.fingerprint);
  // Only Yes trusts the certificate; any other answer returns false.
  return ui().askYesNo(text) == Answer::Yes;
}

void TForm1::showTransferProgress(qint64 done, qint64 total) {
  // A negative percent means the total size is unknown.
  m_meter.update(done, total, steadyMs());
  const int percent = m_meter.percent();
  if (percent < 0) {
    pbTransfer->setRange(0, 0);  // size unknown: a busy bar
  } else {
    pbTransfer->setRange(0, 100);
    pbTransfer->setValue(percent);
  }
  // The meter's text is shown in both cases, including when the bar is busy.
  pbTransfer->setFormat(m_meter.text());
}

}  // namespace pelftp
