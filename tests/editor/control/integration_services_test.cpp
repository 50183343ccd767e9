// The desktop side of the browser launcher, the DDE conversation and the posted keys.
#include <QTemporaryDir>
#include <QtTest>

#include "editor/control/TPlusMemo.h"
#include "platform/BrowserLauncher.h"
#include "platform/DdeConversation.h"
#include "platform/KeyboardInput.h"
#include "platform/UiServices.h"
#include "tests/support/FakeShell.h"
#include "tests/support/TestFiles.h"

using namespace platform;
using namespace orvane;

// Tests the desktop side of the platform services: classic "caption|pattern" filter strings turned
// into Qt file-dialog filters, the address taken from an open request, a DDE conversation that
// starts the configured program only on a WWW_OpenURL request, the browser launcher choosing
// between an x-www-browser on PATH and the desktop's default opener, and keys posted to the
// focused widget. FakeShell keeps lists of the programs started and the addresses opened, each
// start as "program|argument", and its succeed flag makes them fail. Each test makes its own
// FakeShell, so nothing carries between tests.
class IntegrationServicesTest : public QObject {
  Q_OBJECT

private slots:
  // What the file dialogs are given: each pattern list once, and "*.*" for every file.
  void fileDialogFilters_data() {
    QTest::addColumn<QString>("classic");
    QTest::addColumn<QStringList>("qt");
    // The string alternates caption and pattern; a caption that already ends in a parenthesised
    // list is kept as it is.
    QTest::newRow("caption with its patterns") << "HTML files (*.html)|*.html|Text Files (*.txt)|*.txt"
                                               << QStringList{"HTML files (*.html)", "Text Files (*.txt)"};
    // Commas inside the caption's list become spaces, and the "*.*" pattern turns into "(*)",
    // which matches every file.
    QTest::newRow("two patterns") << "HTML Files (*.html,*.htm)|*.html;*.htm|*.*|*.*"
                                  << QStringList{"HTML Files (*.html *.htm)", "*.* (*)"};
    // A caption with no list of its own gets its pattern appended in parentheses.
    QTest::newRow("caption without patterns") << "Pages|*.htm" << QStringList{"Pages (*.htm)"};
  }
  void fileDialogFilters() {
    QFETCH(QString, classic);
    QTEST(qtFilterList(classic), "qt");
  }

  void addressOfAnOpenRequest_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("url");
    // The address is everything before the last six fields, so in "a,b,c.html,,0xFFFFFFFF,0x3,,,"
    // the commas of the address survive.
    QTest::newRow("plain") << "file:///C:\\site\\index.html,,0xFFFFFFFF,0x3,,,"
                           << "file:///C:\\site\\index.html";
    QTest::newRow("commas in the address") << "file:///srv/a,b,c.html,,0xFFFFFFFF,0x3,,,"
                                           << "file:///srv/a,b,c.html";
    // With fewer fields than that, the whole item comes back unchanged.
    QTest::newRow("too few fields") << "file:///x,y"
                                    << "file:///x,y";
    QTest::newRow("empty") << ""
                           << "";
  }
  void addressOfAnOpenRequest() {
    QFETCH(QString, item);
    QFETCH(QString, url);
    QCOMPARE(urlOfOpenRequest(item), url);
  }

  void desktopConversationStartsTheProgramOnTheOpenRequest() {
    FakeShell fakeShell;
    auto conversation = newDdeConversation();
    conversation->setServiceApplication("/opt/netscape/netscape");
    // A WWW_Activate request answers with an empty string and starts nothing.
    QVERIFY(conversation->openLink("Netscape", "WWW_Activate"));
    QCOMPARE(conversation->requestData("0xFFFFFFFF", 10000), QString());
    conversation->closeLink();
    QVERIFY(fakeShell.startedPrograms.isEmpty());
    QVERIFY(conversation->openLink("Netscape", "WWW_OpenURL"));
    conversation->requestData("file:///srv/a,b.html,,0xFFFFFFFF,0x3,,,", 10000);
    conversation->closeLink();
    QCOMPARE(fakeShell.startedPrograms, QStringList{"/opt/netscape/netscape|file:///srv/a,b.html"});
    // No link, no request.
    conversation->requestData("file:///x,,0xFFFFFFFF,0x3,,,", 10000);
    QCOMPARE(fakeShell.startedPrograms.size(), 1);
  }

  void browserLauncherPrefersXWwwBrowser() {
    FakeShell fakeShell;
    QTemporaryDir bin;
    const QByteArray oldPath = qgetenv("PATH");
    // PATH is set to the empty temporary directory, so the only x-www-browser that can be found is
    // the one written there below.
    qputenv("PATH", bin.path().toLocal8Bit());
    QString error;
    // Without x-www-browser the desktop's default browser takes the address.
    QVERIFY(browserLauncher().openInNewWindow("file:///srv/a.html", &error));
    QCOMPARE(fakeShell.openedUrls, QStringList{"file:///srv/a.html"});
    QVERIFY(fakeShell.startedPrograms.isEmpty());

    const QString program = bin.filePath("x-www-browser");
    // The script needs only to exist and be executable by its owner to be chosen over the default
    // opener.
    QVERIFY(writeFileBytes(program, "#!/bin/sh\n"));
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
    QVERIFY(browserLauncher().openInNewWindow("file:///srv/b.html", &error));
    QCOMPARE(fakeShell.startedPrograms, QStringList{program + "|file:///srv/b.html"});

    fakeShell.succeed = false;
    QVERIFY(!browserLauncher().openInNewWindow("file:///srv/c.html", &error));
    QCOMPARE(error, QString("No such file or directory"));
    qputenv("PATH", oldPath);
  }

  void postedKeysSelectInTheFocusedEditor() {
    TPlusMemo memo;
    memo.setBytes("alpha\r\nbeta");
    memo.show();
    QVERIFY(QTest::qWaitForWindowActive(&memo));
    memo.setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), &memo);
    // Position 7 is the start of "beta", just after "alpha\r\n".
    memo.setSelStart(7);
    // Ctrl+Home moves to the start, then Ctrl+Shift+End selects through the end, which selects the
    // whole text.
    postKeysToFocusWidget({{Qt::Key_Control, true},
                           {Qt::Key_Home, true},
                           {Qt::Key_Home, false},
                           {Qt::Key_Shift, true},
                           {Qt::Key_End, true},
                           {Qt::Key_End, false},
                           {Qt::Key_Shift, false},
                           {Qt::Key_Control, false}});
    QCOMPARE(memo.selLength(), 0);  // queued, not yet done
    QTRY_COMPARE(memo.selectedBytes(), QByteArray("alpha\r\nbeta"));
    QCOMPARE(memo.selStart(), 0);
  }
};

QTEST_MAIN(IntegrationServicesTest)
#include "integration_services_test.moc"
