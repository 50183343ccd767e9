// The Browse, Tools and Help menus: the save check, the addresses handed to the shell, the
// browser and the DDE conversation, the quick views, and the programs started.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

#include "editor/integration/FileDrop.h"
#include "editor/integration/HelpWindow.h"
#include "editor/integration/cDlgBrowse.h"
#include "editor/integration/cabout.h"
#include "editor/window/Areas.h"
#include "editor/window/PreviewLoader.h"
#include "editor/window/corvane.h"
#include "platform/FileSystemControls.h"
#include "tests/support/DialogQueue.h"
#include "tests/support/FakeIntegration.h"
#include "tests/support/FakeShell.h"
#include "tests/support/FakeUi.h"
#include "tests/support/TestFiles.h"

using namespace platform;
using namespace orvane;

// Registers SyntheticKey with the meta-type system, so a QList of it can be a column in
// spellCheckSelectsAndSendsTheKeys_data.
Q_DECLARE_METATYPE(SyntheticKey)

namespace {
// Flattens a menu to its item texts, with each separator as "-", so a whole menu can be checked
// against one list.
QStringList menuTexts(const QMenu* menu) {
  QStringList texts;
  for (const QAction* a : menu->actions()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return texts;
}

// Each pair is a key and whether it goes down (true) or up (false).
QList<SyntheticKey> keys(std::initializer_list<std::pair<Qt::Key, bool>> list) {
  QList<SyntheticKey> result;
  for (const auto& [key, down] : list) result << SyntheticKey{key, down};
  return result;
}

// A Windows-style path: the rows below show browserUrl keeping its drive letter and backslashes
// unchanged after the scheme.
const QString kSavePage = QStringLiteral("C:\\site\\index.html");
}  // namespace

// The temporary folder and its copied data files serve the whole run. The fakes and the form are
// rebuilt for each test; the fakes are made before the form, and cleanup destroys the form first.
class LaunchingTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  std::unique_ptr<FakeUi> fakeUi;
  std::unique_ptr<FakeShell> fakeShell;
  std::unique_ptr<FakeBrowserLauncher> fakeBrowser;
  std::unique_ptr<FakeDde> fakeDde;
  std::unique_ptr<TForm1> form;

  QAction* action(const char* name) const { return form->findChild<QAction*>(name); }
  // The path in ActiveEdit and the modified flag are what the browse and publish commands check
  // before starting anything.
  void setDocument(const QString& path, bool modified) {
    form->ActiveEdit->setText(path);
    form->ActiveMemo->setModifiedFlag(modified);
  }
  // True only when none of the four fakes has recorded a url, program, page or DDE exchange.
  bool nothingStarted() const {
    return fakeShell->openedUrls.isEmpty() && fakeShell->startedPrograms.isEmpty() && fakeBrowser->opened.isEmpty() &&
           fakeDde->exchanges.isEmpty();
  }

private slots:
  void initTestCase() {
    // The quick view's simple viewer: the engine's own tests run under a real X server.
    setPreviewEngineAllowed(false);
    // Copied once for the run; helpOpensTheManual removes orvane.hlp and copies it back, so later
    // tests still find it.
    const QString data = qEnvironmentVariable("ORVANE_SOURCE_DIR") + "/editor/data/";
    for (const char* name : {"tag.lst", "attrib.lst", "spc.lst", "orvane.hlp"})
      QVERIFY(QFile::copy(data + name, dir.filePath(name)));
  }
  void init() {
    fakeUi = std::make_unique<FakeUi>();
    fakeShell = std::make_unique<FakeShell>();
    fakeBrowser = std::make_unique<FakeBrowserLauncher>();
    fakeDde = std::make_unique<FakeDde>();
    form = std::make_unique<TForm1>(dir.path());
    // A fixed window size gives pgcEdit a definite size for the quick view test to compare the
    // viewer against.
    form->resize(900, 700);
    // Forgets anything recorded while the form was being built, so each test sees only the prompts
    // and beeps its own commands cause.
    fakeUi->reset();
  }
  void cleanup() {
    form.reset();
    fakeDde.reset();
    fakeBrowser.reset();
    fakeShell.reset();
    fakeUi.reset();
  }

  void menusInTheirOrder() {
    QCOMPARE(menuTexts(form->mmBrowse),
             (QStringList{"Quick View (Unsaved File)", "Quick View (From disk)", "-", "&Default Browser", "-",
                          "Internet Explorer", "-", "Netscape", "Set Netscape Location"}));
    QStringList tools = menuTexts(form->mmTools);
    // Only the items from FTP onward are compared, and the Highlighter item is expected only when
    // the form has one.
    tools = tools.mid(tools.indexOf("FTP"));
    QStringList expected{"FTP", "Publish site\u2026", "-", "Spell Check", "-", "Launch Explorer", "-"};
    if (form->editCommands().mmiHighlighter) expected << "Highlighter";
    expected << "-"
             << "Check HTML as You &Type"
             << "Check Page &Now"
             << "Ne&xt Problem"
             << "Pre&vious Problem"
             << "Tidy &Up"
             << "-"
             << "Write HTML&5"
             << "Page &Language..."
             << "&End Tags As You Type"
             << "&Completion Lists As You Type";
    QCOMPARE(tools, expected);
    QCOMPARE(menuTexts(form->mmHelp), (QStringList{"&Contents", "&About"}));
    QCOMPARE(form->sbBrowser->toolTip(), QString("View Current File In Default Browser"));
  }

  void browserAddresses_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("twoSlashes");
    QTest::addColumn<QString>("threeSlashes");
    QTest::newRow("windows") << kSavePage << "file://C:\\site\\index.html"
                             << "file:///C:\\site\\index.html";
    QTest::newRow("posix, blank encoded") << "/home/u/a b.html"
                                          << "file:///home/u/a%20b.html"
                                          << "file:///home/u/a%20b.html";
    // Each of these names a file of its own, not an escape, a fragment or a query.
    QTest::newRow("percent") << "/w/x%41.html"
                             << "file:///w/x%2541.html"
                             << "file:///w/x%2541.html";
    // "%", "#" and "?" become %25, %23 and %3F, so "x%41" comes out as "x%2541".
    QTest::newRow("hash") << "/w/a#b.html"
                          << "file:///w/a%23b.html"
                          << "file:///w/a%23b.html";
    QTest::newRow("question mark") << "/w/a?.html"
                                   << "file:///w/a%3F.html"
                                   << "file:///w/a%3F.html";
    QTest::newRow("untitled") << ""
                              << "file://"
                              << "file:///";
  }
  void browserAddresses() {
    QFETCH(QString, path);
    QFETCH(QString, twoSlashes);
    QFETCH(QString, threeSlashes);
    QCOMPARE(browserUrl(path, true), twoSlashes);
    QCOMPARE(browserUrl(path, false), threeSlashes);
    // Read back as the browser reads it, the address names the same file.
    if (path.startsWith('/')) QCOMPARE(QUrl(threeSlashes).toLocalFile(), path);
  }

  void savedPageGoesToEachBrowser_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("two");
    QTest::addColumn<QString>("three");
    QTest::newRow("windows") << kSavePage << "file://C:\\site\\index.html"
                             << "file:///C:\\site\\index.html";
    QTest::newRow("posix") << "/srv/site/index.html"
                           << "file:///srv/site/index.html"
                           << "file:///srv/site/index.html";
    QTest::newRow("posix, name with % # ?") << "/srv/site/x%41#1?.html"
                                            << "file:///srv/site/x%2541%231%3F.html"
                                            << "file:///srv/site/x%2541%231%3F.html";
  }
  void savedPageGoesToEachBrowser() {
    QFETCH(QString, path);
    QFETCH(QString, two);
    QFETCH(QString, three);
    // The page is saved, so no command stops at the save check.
    setDocument(path, false);
    form->integration().NetscapeLocation = "/opt/netscape/netscape";
    // The button and mmiDefault both hand the two-slash address to the shell, hence two equal
    // entries.
    form->sbBrowser->click();
    action("mmiDefault")->trigger();
    QCOMPARE(fakeShell->openedUrls, (QStringList{two, two}));
    action("mmiIE")->trigger();
    // mmiIE goes through the browser launcher with the three-slash form.
    QCOMPARE(fakeBrowser->opened, QStringList{three});
    action("mmiNetscape")->trigger();
    // mmiNetscape names the service by NetscapeLocation and holds two conversations: an
    // activation, then an open carrying the three-slash address. Each has one request under a
    // 10000 ms wait and is then closed.
    QCOMPARE(fakeDde->exchanges, (QStringList{"service /opt/netscape/netscape", "open Netscape|WWW_Activate",
                                              "request 0xFFFFFFFF (10000 ms)", "close", "open Netscape|WWW_OpenURL",
                                              "request " + three + ",,0xFFFFFFFF,0x3,,, (10000 ms)", "close"}));
    // None of the three routes shows a prompt or beeps.
    QVERIFY(fakeUi->shown.isEmpty());
    QCOMPARE(fakeUi->beeps, 0);
  }

  void silentNetscapeEndsQuietly() {
    setDocument(kSavePage, false);
    form->integration().NetscapeLocation = "/opt/netscape/netscape";
    // With no answer from the server no request is recorded, yet both conversations are still
    // opened and closed, and nothing is shown.
    fakeDde->serverAnswers = false;
    action("mmiNetscape")->trigger();
    QCOMPARE(fakeDde->exchanges, (QStringList{"service /opt/netscape/netscape", "open Netscape|WWW_Activate", "close",
                                              "open Netscape|WWW_OpenURL", "close"}));
    QVERIFY(fakeUi->shown.isEmpty());
  }

  void browserThatCannotStartIsReported() {
    setDocument(kSavePage, false);
    fakeBrowser->failure = "No such file or directory";
    action("mmiIE")->trigger();
    // The launcher's failure text is shown unchanged as an error.
    QCOMPARE(fakeUi->texts("error"), QStringList{"No such file or directory"});
  }

  void unsavedChangesBlockTheDiskCommands_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message");
    // The four browser commands share one message; the disk quick view has its own.
    QTest::newRow("default browser button") << "sbBrowser"
                                            << "You must save changes before viewing.";
    QTest::newRow("default browser") << "mmiDefault"
                                     << "You must save changes before viewing.";
    QTest::newRow("internet explorer") << "mmiIE"
                                       << "You must save changes before viewing.";
    QTest::newRow("netscape") << "mmiNetscape"
                              << "You must save changes before viewing.";
    QTest::newRow("disk quick view") << "mmiLinkView"
                                     << "You must save file before viewing with this option.";
  }
  void unsavedChangesBlockTheDiskCommands() {
    QFETCH(QString, command);
    QFETCH(QString, message);
    DialogQueue queue;
    setDocument(kSavePage, true);
    // A location is set so that mmiNetscape gets past its location check and stops at the save
    // check.
    form->integration().NetscapeLocation = "/opt/netscape/netscape";
    if (command == "sbBrowser")
      form->sbBrowser->click();
    else
      action(command.toLatin1())->trigger();
    // Each refusal beeps once, shows one message, starts nothing and opens no dialog.
    QCOMPARE(fakeUi->beeps, 1);
    QCOMPARE(fakeUi->texts("message"), QStringList{message});
    QVERIFY(nothingStarted());
    QVERIFY(queue.seen.isEmpty());
  }

  // The location dialog opens with an empty field even when a location is set, so accepting it
  // unchanged clears the location.
  void netscapeLocationIsCheckedFirstAndClearedByAnEmptyOk() {
    setDocument(kSavePage, true);
    form->integration().NetscapeLocation = "/opt/netscape/netscape";
    DialogQueue queue;
    QString shownAtOpen = "not shown", title;
    queue.then([&](QDialog& d) {
      title = d.windowTitle();
      shownAtOpen = d.findChild<QLineEdit*>("edtNetscapeLocation")->text();
      return int(QDialog::Accepted);
    });
    action("mmiNetscapeLocate")->trigger();
    QCOMPARE(title, QString("Choose Netscape Location"));
    QCOMPARE(shownAtOpen, QString());
    QCOMPARE(form->integration().NetscapeLocation, QString());
    action("mmiNetscape")->trigger();
    // The missing location is reported although the page is also unsaved: the location is checked
    // before the save state, with a single beep.
    QCOMPARE(fakeUi->texts("message"), QStringList{"You must Setup a Netscape Location"});
    QCOMPARE(fakeUi->beeps, 1);
    QVERIFY(nothingStarted());

    // The queued handlers answer the next two openings in order. A rejected dialog leaves the
    // location empty despite the typed text; only the accepted one stores it.
    queue.then([](QDialog& d) {
      d.findChild<QLineEdit*>("edtNetscapeLocation")->setText("/usr/bin/navigator");
      return int(QDialog::Rejected);
    });
    queue.then([](QDialog& d) {
      d.findChild<QLineEdit*>("edtNetscapeLocation")->setText("/usr/bin/navigator");
      return int(QDialog::Accepted);
    });
    action("mmiNetscapeLocate")->trigger();
    QCOMPARE(form->integration().NetscapeLocation, QString());
    action("mmiNetscapeLocate")->trigger();
    QCOMPARE(form->integration().NetscapeLocation, QString("/usr/bin/navigator"));
  }

  void untitledDocument() {
    // Without a file name the default browser button opens nothing.
    setDocument("", false);
    form->ActiveMemo->setBytes("<P>typed, never saved</P>");
    form->ActiveMemo->setModifiedFlag(false);
    form->sbBrowser->click();
    QVERIFY(fakeShell->openedUrls.isEmpty());

    DialogQueue queue;
    QStringList seen;
    // Records each viewer's caption, its text and whether its back button is hidden.
    auto look = [&](QDialog& d) {
      auto& viewer = static_cast<TdlgBrowse&>(d);
      seen << viewer.windowTitle() << viewer.htmlLite1->toPlainText()
           << (viewer.sbBack->isHidden() ? "hidden" : "shown");
      return int(QDialog::Accepted);
    };
    queue.then(look).then(look);
    action("mmiLinkView")->trigger();
    action("mmiQuickView")->trigger();
    // The disk view of an untitled page shows no text and keeps its back button. The unsaved view
    // shows the memo text with its tags rendered and hides the back button. Both captions are
    // empty.
    QCOMPARE(seen, (QStringList{"", "", "shown", "", "typed, never saved", "hidden"}));
    QVERIFY(fakeUi->shown.isEmpty());
  }

  // The page is unsaved but has a path, so its picture is found relative to the page's folder.
  void quickViewShowsTheUnsavedTextWithItsPicturesAtTheDocumentAreaSize() {
    const QString site = dir.filePath("site");
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(QDir().mkpath(site + "/img"));
    QVERIFY(red.save(site + "/img/red.png"));
    setDocument(site + "/index.html", true);
    form->ActiveMemo->setBytes("<HTML><BODY><P>Unsaved</P><IMG src=\"img/red.png\"></BODY></HTML>");
    form->show();
    // The form is put on screen so that pgcEdit has been laid out before its size is compared.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));

    DialogQueue queue;
    QSize size;
    QString caption, text;
    QImage shot;
    queue.then([&](QDialog& d) {
      auto& viewer = static_cast<TdlgBrowse&>(d);
      size = viewer.size();
      caption = viewer.windowTitle();
      text = viewer.htmlLite1->toPlainText();
      // Shown inside the handler so that the grab captures the page as drawn.
      viewer.show();
      shot = viewer.htmlLite1->viewport()->grab().toImage();
      return int(QDialog::Accepted);
    });
    action("mmiQuickView")->trigger();
    QCOMPARE(queue.seen, QStringList{"TdlgBrowse"});
    QCOMPARE(size, form->pgcEdit->size());
    // Rules out a match that comes from 544 by 375 rather than from the document area.
    QVERIFY(size != QSize(544, 375));
    QCOMPARE(caption, site + "/index.html");
    QVERIFY2(text.contains("Unsaved"), qPrintable(text));
    int redPixels = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x)
        if (shot.pixelColor(x, y) == QColor(Qt::red)) ++redPixels;
    // At least 40 × 20 = 800 red pixels means the whole picture was drawn, not just part of it.
    QVERIFY2(redPixels >= 40 * 20, qPrintable(QString::number(redPixels)));
  }

  void diskQuickViewFollowsLinksAndGoesBackOnce() {
    const QString site = dir.filePath("pages");
    QVERIFY(writeFileBytes(site + "/a.html", "<P>Page A <A href=\"b.html\">to b</A></P>"));
    QVERIFY(writeFileBytes(site + "/b.html", "<P>Page B <A href=\"sub/c.html\">to c</A></P>"));
    QVERIFY(writeFileBytes(site + "/sub/c.html", "<P>Page C</P>"));
    setDocument(site + "/a.html", false);
    DialogQueue queue;
    QStringList pages;
    queue.then([&](QDialog& d) {
      auto& viewer = static_cast<TdlgBrowse&>(d);
      // The first two words, such as "Page A", name the page shown.
      auto page = [&] { pages << viewer.htmlLite1->toPlainText().section(' ', 0, 1); };
      page();
      emit viewer.htmlLite1->anchorClicked(QUrl("b.html"));
      page();
      // From b.html the link sub/c.html resolves against the current page's folder.
      emit viewer.htmlLite1->anchorClicked(QUrl("sub/c.html"));
      page();
      viewer.sbBack->click();
      page();
      viewer.sbBack->click();  // already one back: stays
      page();
      // Going on from there drops the newer page.
      emit viewer.htmlLite1->anchorClicked(QUrl("sub/c.html"));
      // The history now holds a, b and the re-followed c: 3 entries.
      page();
      pages << QString::number(viewer.history().size());
      return int(QDialog::Accepted);
    });
    action("mmiLinkView")->trigger();
    QCOMPARE(pages, (QStringList{"Page A", "Page B", "Page C", "Page B", "Page B", "Page C", "3"}));
    QVERIFY(fakeUi->shown.isEmpty());
  }

  // The caption names the page shown after a link of the unsaved view is followed (with the
  // keyboard: Tab to the link, Enter).
  void quickViewCaptionFollowsThePageShown() {
    const QString site = dir.filePath("captions");
    QVERIFY(writeFileBytes(site + "/b.html", "<P>Page B <A href=\"sub/c.html\">to c</A></P>"));
    QVERIFY(writeFileBytes(site + "/sub/c.html", "<P>Page C</P>"));
    setDocument(site + "/a.html", true);
    form->ActiveMemo->setBytes("<P>Unsaved A <A href=\"b.html\">to b</A></P>");
    DialogQueue queue;
    QStringList captions;
    queue.then([&](QDialog& d) {
      auto& viewer = static_cast<TdlgBrowse&>(d);
      viewer.show();
      // If the viewer never becomes active the keys could go elsewhere, so the dialog is rejected
      // and the captions list comes out short.
      if (!QTest::qWaitForWindowActive(&viewer)) return int(QDialog::Rejected);
      auto followFirstLink = [&] {
        viewer.htmlLite1->setFocus();
        QTest::keyClick(viewer.htmlLite1, Qt::Key_Tab);
        QTest::keyClick(viewer.htmlLite1, Qt::Key_Return);
        // Separators are normalised so that the caption compares equal to the site path on any
        // platform.
        captions << QDir::fromNativeSeparators(viewer.windowTitle())
                 << viewer.htmlLite1->toPlainText().section(' ', 0, 1);
      };
      captions << viewer.windowTitle();
      followFirstLink();
      followFirstLink();
      return int(QDialog::Accepted);
    });
    action("mmiQuickView")->trigger();
    // No dialog other than the viewer opened.
    QCOMPARE(queue.unexpected, 0);
    // The first caption is the document's own path even though its text is unsaved; after each
    // link the caption is the file just loaded.
    QCOMPARE(captions, (QStringList{site + "/a.html", site + "/b.html", "Page B", site + "/sub/c.html", "Page C"}));
    QVERIFY(fakeUi->shown.isEmpty());
  }

  void historyKeepsFivePages() {
    TdlgBrowse viewer;
    QStringList names;
    // Seven pages are loaded straight into the viewer, and names is kept newest first to match the
    // history's order.
    for (int i = 0; i < 7; ++i) {
      const QString name = dir.filePath(QString("h%1.html").arg(i));
      QVERIFY(writeFileBytes(name, "<P>h" + QByteArray::number(i) + "</P>"));
      viewer.loadFromFile(name);
      names.prepend(name);
    }
    QList<QUrl> expected;
    // Only the newest HistoryLimit pages remain, as file URLs, newest first.
    for (int i = 0; i < TdlgBrowse::HistoryLimit; ++i) expected << QUrl::fromLocalFile(names.at(i));
    QCOMPARE(viewer.history(), expected);
    // Going back from h6 shows h5.
    viewer.sbBack->click();
    QCOMPARE(viewer.htmlLite1->toPlainText(), QString("h5"));
  }

  void toolsStartTheirPrograms() {
    action("mmiFTP")->trigger();
    // mmiFTP starts pelftp from the program's own folder, AppPath.
    QCOMPARE(fakeShell->startedPrograms, QStringList{form->AppPath + "pelftp"});

    form->FileListBox1->setDirectory(dir.path());
    action("mmiexplore")->trigger();
    // mmiexplore opens the folder the file list shows.
    QCOMPARE(fakeShell->openedFolders, QStringList{form->FileListBox1->directory()});
    QVERIFY(fakeUi->shown.isEmpty());

    // With the shell failing, mmiFTP stays silent while mmiexplore reports an error.
    fakeShell->succeed = false;
    action("mmiFTP")->trigger();  // not looked at
    QVERIFY(fakeUi->shown.isEmpty());
    action("mmiexplore")->trigger();
    QCOMPARE(fakeUi->texts("error"), QStringList{"Explorer failed to execute!"});
  }

  void publishSiteStartsTheFtpProgramOnThePagesFolder_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("started");  // "" when it refuses with the save message
    // The started column joins the program and its arguments with "|": the ftp program,
    // --synchronize and the page's folder, with its spaces kept.
    QTest::newRow("saved page") << "/web/my site/index.html" << false << "pelftp|--synchronize|/web/my site";
    QTest::newRow("page in a sub-folder")
        << "/web/site/news/2026.html" << false << "pelftp|--synchronize|/web/site/news";
    QTest::newRow("unsaved changes") << "/web/site/index.html" << true << "";
    // An unsaved page and a page that was never saved are refused alike.
    QTest::newRow("never saved") << "" << false << "";
  }
  void publishSiteStartsTheFtpProgramOnThePagesFolder() {
    QFETCH(QString, page);
    QFETCH(bool, modified);
    QFETCH(QString, started);
    setDocument(page, modified);
    // Beeps are counted from here, so only the one from this command is compared.
    const int beeps = fakeUi->beeps;
    action("mmiPublish")->trigger();
    if (started.isEmpty()) {
      QVERIFY(nothingStarted());
      QCOMPARE(fakeUi->texts("message"), QStringList{"You must save changes before viewing."});
      QCOMPARE(fakeUi->beeps, beeps + 1);
    } else {
      QCOMPARE(fakeShell->startedPrograms, QStringList{form->AppPath + started});
      QVERIFY(fakeUi->shown.isEmpty());
    }
  }
  void publishSiteReportsAProgramThatCannotStart() {
    setDocument("/web/site/index.html", false);
    fakeShell->succeed = false;
    action("mmiPublish")->trigger();
    // The shell's failure text follows the message after a colon.
    QCOMPARE(fakeUi->texts("error"), QStringList{"Pelko's FTP could not be started: No such file or directory"});
  }

  void spellCheckSelectsAndSendsTheKeys_data() {
    QTest::addColumn<bool>("selection");
    QTest::addColumn<QList<SyntheticKey>>("expected");
    // The spell-check keys: Ctrl and Alt are held around one F12 press and release, then released
    // in reverse order.
    const auto send = keys({{Qt::Key_Control, true},
                            {Qt::Key_Alt, true},
                            {Qt::Key_F12, true},
                            {Qt::Key_F12, false},
                            {Qt::Key_Alt, false},
                            {Qt::Key_Control, false}});
    QTest::newRow("selection kept") << true << send;
    // Without a selection the keys first select everything: Ctrl is held over Home, then Shift
    // over End.
    QTest::newRow("everything selected first") << false
                                               << keys({{Qt::Key_Control, true},
                                                        {Qt::Key_Home, true},
                                                        {Qt::Key_Home, false},
                                                        {Qt::Key_Shift, true},
                                                        {Qt::Key_End, true},
                                                        {Qt::Key_End, false},
                                                        {Qt::Key_Shift, false},
                                                        {Qt::Key_Control, false}}) +
                                                      send;
  }
  void spellCheckSelectsAndSendsTheKeys() {
    QFETCH(bool, selection);
    QFETCH(QList<SyntheticKey>, expected);
    FakeKeyboardInput keyboard;
    // The clipboard's old text is expected to be gone afterwards.
    QGuiApplication::clipboard()->setText("old clipboard");
    form->ActiveMemo->setBytes("speling mistake");
    form->ActiveMemo->setSelStart(3);
    form->ActiveMemo->setSelLength(selection ? 4 : 0);
    action("mmiSpell")->trigger();
    QCOMPARE(keyboard.sent, expected);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    // The keys go to the fake keyboard rather than the memo, so the caret and selection stay as
    // they were set.
    QCOMPARE(form->ActiveMemo->selStart(), 3);
    QCOMPARE(form->ActiveMemo->selLength(), selection ? 4 : 0);
  }

  void spellCheckKeysReachTheFocusedEditor() {
    // Off X11 the keys are posted to the focused widget and take effect afterwards.
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->ActiveMemo->setBytes("line one\r\nline two");
    form->ActiveMemo->setSelStart(5);
    form->ActiveMemo->setSelLength(0);
    form->ActiveMemo->setFocus();
    // Waits until the memo has focus, since the posted keys go to the focused widget.
    QTRY_COMPARE(QApplication::focusWidget(), form->ActiveMemo);
    action("mmiSpell")->trigger();
    // Right after the trigger the keys are still queued, so nothing is selected yet.
    QCOMPARE(form->ActiveMemo->selLength(), 0);
    // Once they are processed, the select-all keys leave the whole text selected and the text
    // unchanged.
    QTRY_COMPARE(form->ActiveMemo->selectedBytes(), QByteArray("line one\r\nline two"));
    QCOMPARE(form->ActiveMemo->bytes(), QByteArray("line one\r\nline two"));
  }

  void helpOpensTheManual() {
    action("mmiHelp1")->trigger();
    QVERIFY(fakeUi->shown.isEmpty());
    // The help window is created on first use and shown with the manual rendered.
    QVERIFY(form->integration().HelpWindow1);
    QVERIFY(form->integration().HelpWindow1->isVisible());
    const QString manual = form->integration().HelpWindow1->Viewer->toPlainText();
    QVERIFY(manual.contains("Custom buttons"));
    QVERIFY(manual.contains("Tags and Attributes"));
    QVERIFY(!manual.contains("<h2>"));  // shown as HTML, not as its source

    QVERIFY(QFile::remove(dir.filePath("orvane.hlp")));
    action("mmiHelp1")->trigger();
    // With the file gone the error names its full path under AppPath; the file is then copied back
    // for the tests that follow.
    QCOMPARE(fakeUi->texts("error"), QStringList{"Cannot open file " + form->AppPath + "orvane.hlp"});
    QVERIFY(
        QFile::copy(qEnvironmentVariable("ORVANE_SOURCE_DIR") + "/editor/data/orvane.hlp", dir.filePath("orvane.hlp")));
  }

  void aboutBox() {
    DialogQueue queue;
    QStringList seen;
    queue.then([&](QDialog& d) {
      seen << d.windowTitle() << d.findChild<QLabel*>("ProductName")->text() << d.findChild<QLabel*>("Label1")->text()
           << d.findChild<QLabel*>("Version")->text();
      // Label3Click opens TAboutBox::WebAddress through the shell.
      static_cast<TAboutBox&>(d).Label3Click();
      return int(QDialog::Accepted);
    });
    action("mmiAbout")->trigger();
    // The caption, product name, subtitle and version as the box shows them.
    QCOMPARE(seen, (QStringList{"About Orvane HTML Editor", "Orvane", "HTML Editor", "Version 2.50"}));
    QCOMPARE(fakeShell->openedUrls, QStringList{TAboutBox::WebAddress});
  }
};

// QTEST_MAIN supplies main, which creates the application object and then runs each private slot
// as a test.
QTEST_MAIN(LaunchingTest)
#include "launching_test.moc"
