// The live preview drawn by the browser engine, under a real X server: what it paints after
// typing, the caret's element outlined, a click that moves the caret, pictures from the
// document's folder, addresses outside this machine blocked and reported, the quick view,
// and the pages it cannot draw as they stand (NUL bytes, other character sets, too large,
// never loaded, a script that never ends).
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QtTest>

#include "editor/integration/PageView.h"
#include "editor/integration/cDlgBrowse.h"
#include "editor/window/Areas.h"
#include "editor/window/PreviewArea.h"
#include "editor/window/corvane.h"
#include "tests/support/DialogQueue.h"
#include "tests/support/FakeShell.h"
#include "tests/support/FakeUi.h"
#include "tests/support/TestFiles.h"

using namespace platform;
using namespace orvane;

namespace {
const QColor kOutline(0x1a, 0x73, 0xe8);

bool near(const QColor& a, const QColor& b, int tolerance = 24) {
  return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
         qAbs(a.blue() - b.blue()) <= tolerance;
}

int countPixels(const QImage& image, const QColor& colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (near(image.pixelColor(x, y), colour)) ++n;
  return n;
}
}  // namespace

class LivePreviewTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  std::unique_ptr<FakeUi> fakeUi;
  std::unique_ptr<FakeShell> fakeShell;
  std::unique_ptr<TForm1> form;
  QHash<QString, int> shownCount;  // by page key (the document's path)

  PageView* preview() const { return form->preview().livePreview(); }
  QWebEngineView* webView() const { return form->findChild<QWebEngineView*>("webPreview"); }

  // What the screen shows of the page (the engine draws on the GPU side, so the screen is
  // the truth, not the widget's own painting).
  QImage pagePixels() const {
    QWidget* view = webView();
    const QPoint topLeft = view->mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, topLeft.x(), topLeft.y(), view->width(), view->height())
        .toImage();
  }
  // Waits until the preview reports the page of `path` drawn after the call (the page before
  // may still report its last text).
  bool waitForPage(const QString& path, int timeoutMs = 30000) {
    const int before = shownCount.value(path);
    if (!QTest::qWaitFor([&] { return shownCount.value(path) > before; }, timeoutMs)) return false;
    QTest::qWait(150);  // the compositor's frame reaches the screen
    return true;
  }
  QString writePage(const QString& name, const QByteArray& html) {
    const QString path = dir.filePath(name);
    if (!writeFileBytes(path, html)) return {};
    return path;
  }
  // Opens `html`, saved as `name` in the test folder, with the preview shown.
  bool openWithPreview(const QString& name, const QByteArray& html) {
    const QString path = writePage(name, html);
    form->OpenNewFile(path);
    return showPreview() && waitForPage(path);
  }
  // Shows the pane (already shown after the first test).
  bool showPreview() {
    if (preview()) return true;
    form->findChild<QAction*>("mmiLivePreview")->trigger();
    if (!preview()) return false;
    preview()->pageShown = [this](const QString& pageKey) { ++shownCount[pageKey]; };
    return true;
  }
  // The engine's widgets may take the window's activation from it (there is no window
  // manager to give it back); keys and focus need it.
  bool activate() {
    form->activateWindow();
    return QTest::qWaitForWindowActive(form.get());
  }
  // The widget that takes the page's mouse input: a new one for a page drawn by a new
  // renderer.
  QWidget* pageInput() const { return webView()->focusProxy(); }
  int offsetOf(const QByteArray& needle) const { return int(form->ActiveMemo->bytes().indexOf(needle)); }
  // The text of the page as the engine has it now.
  QString pageText() const {
    QString text;
    bool answered = false;
    webView()->page()->runJavaScript(QStringLiteral("document.body ? document.body.innerText : ''"),
                                     QWebEngineScript::ApplicationWorld, [&](const QVariant& value) {
                                       text = value.toString();
                                       answered = true;
                                     });
    return QTest::qWaitFor([&] { return answered; }, 10000) ? text : QStringLiteral("(no answer)");
  }
  QLabel* bar() const { return form->findChild<QLabel*>("lblPreviewBar"); }
  bool barSays(const QString& text, int timeoutMs) const {
    return QTest::qWaitFor([&] { return bar()->isVisible() && bar()->text().contains(text); }, timeoutMs);
  }
  // Types a red background into the page's head; true once the preview shows it.
  bool typedStyleIsDrawn() {
    for (const char* help : {"mmiEndTags", "mmiCompletion"}) form->findChild<QAction*>(help)->setChecked(false);
    form->ActiveMemo->setFocus();
    form->ActiveMemo->setSelLength(0);
    form->ActiveMemo->setSelStart(offsetOf("</head>"));
    QTest::keyClicks(form->ActiveMemo, "<style>body{background:#ff0000}</style>");
    const bool drawn = QTest::qWaitFor(
        [&] {
          const QImage shot = pagePixels();
          return countPixels(shot, Qt::red) > shot.width() * shot.height() / 2;
        },
        30000);
    for (const char* help : {"mmiEndTags", "mmiCompletion"}) form->findChild<QAction*>(help)->setChecked(true);
    return drawn;
  }

private slots:
  void initTestCase() {
    const QString data = qEnvironmentVariable("ORVANE_SOURCE_DIR") + "/editor/data/";
    for (const char* name : {"tag.lst", "attrib.lst", "spc.lst", "orvane.hlp"})
      QVERIFY(QFile::copy(data + name, dir.filePath(name)));
    fakeUi = std::make_unique<FakeUi>();
    fakeShell = std::make_unique<FakeShell>();
    form = std::make_unique<TForm1>(dir.path());
    form->resize(1200, 800);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
  }
  void cleanupTestCase() {
    form.reset();
    fakeShell.reset();
    fakeUi.reset();
  }
  void cleanup() {
    // Closes the page of the test without asking.
    form->ActiveMemo->setModifiedFlag(false);
    form->CloseActiveFile();
  }

  void paneOpensBesideTheDocumentsWithF12() {
    QVERIFY(openWithPreview("first.html", "<html><body><p>first</p></body></html>"));
    QWidget* pane = form->findChild<QWidget*>("pnlLivePreview");
    QVERIFY(pane && pane->isVisible());
    QCOMPARE(form->splPreview->indexOf(pane), 1);
    QVERIFY(pane->width() > 100);
    QVERIFY(activate());
    QTest::keyClick(form->ActiveMemo, Qt::Key_F12);
    QVERIFY(!pane->isVisible());
    QTest::keyClick(form->ActiveMemo, Qt::Key_F12);
    QVERIFY(pane->isVisible());
  }

  void typedStyleChangesThePixels() {
    QVERIFY(openWithPreview("style.html", "<html><head></head><body><p>text</p></body></html>"));
    QCOMPARE(countPixels(pagePixels(), Qt::red), 0);
    // Waits for the pixels, not for the next page drawn: that may be one of the texts on the
    // way to the whole rule.
    QVERIFY(typedStyleIsDrawn());
    // Nothing was lost from the text.
    QVERIFY(form->ActiveMemo->bytes().contains("<style>body{background:#ff0000}</style></head>"));
  }

  void caretElementIsOutlined() {
    QVERIFY(openWithPreview("outline.html",
                            "<html><body style=\"margin:0\">"
                            "<div style=\"height:120px\">one</div>"
                            "<div style=\"margin:40px;height:80px\">two</div></body></html>"));
    QCOMPARE(countPixels(pagePixels(), kOutline), 0);
    form->ActiveMemo->setSelLength(0);
    form->ActiveMemo->setSelStart(offsetOf("two") + 1);
    QVERIFY(QTest::qWaitFor([&] { return countPixels(pagePixels(), kOutline) > 200; }, 10000));
    // The outline is round the second block (from y 158 to 242), not the first.
    const QImage shot = pagePixels();
    int top = shot.height(), bottom = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x)
        if (near(shot.pixelColor(x, y), kOutline)) top = qMin(top, y), bottom = qMax(bottom, y);
    QVERIFY2(qAbs(top - 158) <= 3 && qAbs(bottom - 241) <= 3, qPrintable(QString("%1..%2").arg(top).arg(bottom)));
  }

  void clickInThePreviewPutsTheCaretAtTheStartTag() {
    QVERIFY(openWithPreview("click.html",
                            "<html><body style=\"margin:0\">\r\n"
                            "<div style=\"height:100px\">one</div>\r\n"
                            "<div style=\"height:100px\">two <b>bold</b></div>\r\n"
                            "</body></html>"));
    form->ActiveMemo->setSelStart(0);
    QVERIFY(activate());
    QTest::mouseClick(pageInput(), Qt::LeftButton, {}, QPoint(300, 150));
    const int second = offsetOf("<div style=\"height:100px\">two");
    QVERIFY(QTest::qWaitFor([&] { return form->ActiveMemo->caretPosition() == second; }, 5000));
    QCOMPARE(form->ActiveMemo->selLength(), 0);
    QVERIFY(form->ActiveMemo->hasFocus());
  }

  void relativePictureLoadsFromTheDocumentFolder() {
    QVERIFY(QDir(dir.path()).mkpath("img"));
    QImage red(50, 50, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(dir.filePath("img/red.png")));
    QVERIFY(openWithPreview("picture.html",
                            "<html><body style=\"margin:0\"><img src=\"img/red.png\" width=100 height=100>"
                            "</body></html>"));
    QVERIFY(QTest::qWaitFor([&] { return countPixels(pagePixels(), Qt::red) >= 100 * 100 * 9 / 10; }, 10000));
  }

  void outsideAddressIsBlockedAndReported() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const QByteArray address = "http://127.0.0.1:" + QByteArray::number(server.serverPort()) + "/remote.png";
    QVERIFY(openWithPreview("remote.html", "<html><body><img src=\"" + address + "\"></body></html>"));
    auto* bar = form->findChild<QLabel*>("lblPreviewBar");
    QVERIFY(bar);
    QVERIFY(QTest::qWaitFor([&] { return bar->isVisible() && bar->text().contains(address); }, 5000));
    QVERIFY(bar->text().startsWith("Remote content blocked (1)"));
    QTest::qWait(500);
    QVERIFY(!server.hasPendingConnections());
    // Allowed for the page, the picture is asked for.
    auto* allow = form->findChild<QPushButton*>("btnAllowRemote");
    QVERIFY(allow && allow->isVisible());
    allow->click();
    QVERIFY(QTest::qWaitFor([&] { return server.hasPendingConnections(); }, 10000));
  }

  void pageDialogsDoNotBlockTheEditor() {
    QVERIFY(openWithPreview("alert.html",
                            "<html><body><script>alert('hello from the page')</script>"
                            "<p>after</p></body></html>"));
    auto* bar = form->findChild<QLabel*>("lblPreviewBar");
    QVERIFY(QTest::qWaitFor([&] { return bar->text().contains("The page says: hello from the page"); }, 5000));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
  }

  // Pages the engine cannot draw as they stand: what it shows, and what the bar says.
  void awkwardBytesAreShownAsABrowserShowsThem_data() {
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("notice");
    QTest::newRow("NUL bytes left out") << QByteArray("<html><body><p>a") + '\0' + "b" + '\0' + "c</p></body></html>"
                                        << QString("abc") << QString("The text holds 2 NUL byte(s)");
    QTest::newRow("not UTF-8, no charset: Windows-1252")
        << QByteArray("<html><body><p>caf\xE9 \x93q\x94</p></body></html>") << QString("caf\u00e9 \u201cq\u201d")
        << QString();
    QTest::newRow("the meta charset")
        << QByteArray("<html><head><meta charset=\"iso-8859-7\"></head><body><p>\xE1\xE2</p></body></html>")
        << QString("\u03b1\u03b2") << QString();
  }
  void awkwardBytesAreShownAsABrowserShowsThem() {
    QFETCH(QByteArray, html);
    QVERIFY(
        openWithPreview(QStringLiteral("awkward-%1.html")
                            .arg(QString(QTest::currentDataTag()).replace(QRegularExpression("[^A-Za-z0-9]+"), "-")),
                        html));
    QTEST(pageText().trimmed(), "text");
    QFETCH(QString, notice);
    if (notice.isEmpty())
      QVERIFY2(!bar()->isVisible(), qPrintable(bar()->text()));
    else
      QVERIFY2(barSays(notice, 5000), qPrintable(bar()->text()));
    // The document keeps its bytes.
    QCOMPARE(form->ActiveMemo->bytes(), html);
  }

  void pageTooLargeToDrawIsNamedInTheBar() {
    QByteArray page = "<html><head></head><body>\r\n";
    const QByteArray line = "<p>Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod.</p>\r\n";
    page.reserve(51 * 1024 * 1024);
    while (page.size() < 50 * 1024 * 1024) page += line;
    page += "</body></html>\r\n";
    const QString path = writePage("large.html", page);
    QVERIFY(!path.isEmpty());
    form->OpenNewFile(path);
    QVERIFY(showPreview());
    QVERIFY(barSays("This page is 50.0 MB: the preview draws pages up to 8.0 MB as they are typed.", 30000));
    // Typing goes on in the text.
    form->ActiveMemo->setFocus();
    form->ActiveMemo->setSelStart(0);
    QTest::keyClicks(form->ActiveMemo, "ok");
    QCOMPARE(form->ActiveMemo->textLength(), page.size() + 2);
    QVERIFY(form->ActiveMemo->bytes().startsWith("ok<html>"));
  }

  // A picture that never answers holds the page's load up: the preview says so after a while
  // and goes on drawing what is typed.
  void pageThatNeverFinishesLoadingIsLeftBehind() {
    QTcpServer silent;  // takes the connection and never answers
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    const QByteArray address = "http://127.0.0.1:" + QByteArray::number(silent.serverPort()) + "/slow.png";
    QVERIFY(openWithPreview("slow.html", "<html><head></head><body><img src=\"" + address + "\"></body></html>"));
    QVERIFY(barSays(QString::fromLatin1(address), 5000));
    form->findChild<QPushButton*>("btnAllowRemote")->click();
    QVERIFY(QTest::qWaitFor([&] { return silent.hasPendingConnections(); }, 10000));
    QVERIFY2(barSays("The page has not finished loading after 10 seconds", 30000), qPrintable(bar()->text()));
    QVERIFY(typedStyleIsDrawn());
  }

  // A script that never ends holds the engine's process for the page: the preview ends it,
  // shows the page without its scripts and says so, and what is typed next is drawn, as is
  // the next page opened.
  void endlessScriptLoopIsStoppedAndTypingGoesOn() {
    const QString path = writePage("loop.html",
                                   "<html><head></head><body><p>before the loop</p>"
                                   "<script>for (;;) {}</script></body></html>");
    form->OpenNewFile(path);
    QVERIFY(showPreview());
    QVERIFY2(barSays("The page's scripts did not answer for 4 seconds", 40000), qPrintable(bar()->text()));
    QVERIFY(waitForPage(path));
    QCOMPARE(pageText().trimmed(), QString("before the loop"));
    QVERIFY(typedStyleIsDrawn());
    QVERIFY(openWithPreview("after-loop.html", "<html><body><p>next page</p></body></html>"));
    QCOMPARE(pageText().trimmed(), QString("next page"));
  }

  void linksOpenLocalPagesInTabsAndOthersInTheBrowser() {
    writePage("target.html", "<p>target</p>");
    QVERIFY(openWithPreview("links.html",
                            "<html><body style=\"margin:0;font-size:40px\">"
                            "<a href=\"target.html\">local</a><br>"
                            "<a href=\"https://example.org/x\">outside</a></body></html>"));
    QTest::mouseClick(pageInput(), Qt::LeftButton, {}, QPoint(20, 70));
    QVERIFY(QTest::qWaitFor([&] { return !fakeShell->openedUrls.isEmpty(); }, 5000));
    QCOMPARE(fakeShell->openedUrls, QStringList{"https://example.org/x"});
    QCOMPARE(form->ActiveEdit->text(), dir.filePath("links.html"));
    QTest::qWait(QApplication::doubleClickInterval());  // two clicks, not a double click
    QTest::mouseClick(pageInput(), Qt::LeftButton, {}, QPoint(20, 25));
    QVERIFY(QTest::qWaitFor([&] { return form->ActiveEdit->text() == dir.filePath("target.html"); }, 5000));
    QCOMPARE(fakeShell->openedUrls.size(), 1);
  }

  void quickViewDrawsWithTheEngineAndFollowsLinks() {
    writePage("b.html", "<p>Page B</p>");
    QVERIFY(openWithPreview("a.html",
                            "<html><body style=\"margin:0;font-size:40px\">"
                            "<a href=\"b.html\">to b</a></body></html>"));
    DialogQueue queue;
    QStringList captions;
    queue.then([&](QDialog& d) {
      auto& viewer = static_cast<TdlgBrowse&>(d);
      viewer.show();
      if (!viewer.webView || viewer.htmlLite1) return int(QDialog::Rejected);
      int shown = 0;
      viewer.webView->pageShown = [&](const QString&) { ++shown; };
      if (!QTest::qWaitFor([&] { return shown > 0; }, 30000)) return int(QDialog::Rejected);
      captions << viewer.windowTitle();
      auto* view = viewer.findChild<QWebEngineView*>("webPreview");
      QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, QPoint(20, 25));
      (void)QTest::qWaitFor([&] { return viewer.windowTitle() != captions.first(); }, 5000);
      captions << QDir::fromNativeSeparators(viewer.windowTitle());
      return int(QDialog::Accepted);
    });
    form->findChild<QAction*>("mmiQuickView")->trigger();
    QCOMPARE(queue.unexpected, 0);
    QCOMPARE(captions, (QStringList{dir.filePath("a.html"), dir.filePath("b.html")}));
  }
};

// As the editor starts: nothing of the engine is prepared before the application exists.
int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  LivePreviewTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "livepreview_x11_test.moc"
