// Files from the file pane dropped on an editor, and the L key in the file list.
#include <QBuffer>
#include <QDropEvent>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>

#include "editor/core/Crescendo.h"
#include "editor/integration/FileDrop.h"
#include "editor/window/Areas.h"
#include "editor/window/corvane.h"
#include "platform/AppError.h"
#include "platform/FileSystemControls.h"
#include "platform/RadioGroup.h"
#include "tests/support/FakeUi.h"
#include "tests/support/TestFiles.h"

namespace {
// A GIF header of `width` x `height` with a two-colour table and one image descriptor.
QByteArray gifOfSize(int width, int height) {
  QByteArray gif("GIF89a");
  auto word = [&](int v) {
    gif.append(char(v & 0xFF));
    gif.append(char(v >> 8));
  };
  // The size written right after the signature is the one the drop is expected to read: logo.gif
  // is made 88 x 31 and the rows below expect width=88 height=31.
  word(width);
  word(height);
  gif.append("\x80\x00\x00", 3);
  gif.append("\x00\x00\x00\xFF\xFF\xFF", 6);
  // The comma starts the image descriptor, whose position is 0, 0 and whose size repeats the
  // screen size.
  gif.append(',');
  word(0);
  word(0);
  word(width);
  word(height);
  // The last byte, ';', is the GIF trailer.
  gif.append("\x00\x02\x02\x4C\x01\x00;", 7);
  return gif;
}

// Writes a really encoded picture through QImage, so a decoder can read its size back; a false
// return fails the QVERIFY in initTestCase.
bool savePicture(const QString& path, int width, int height, const char* format) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  return picture.save(path, format);
}
}  // namespace

// The fixture folder is built once in initTestCase and shared, while each test function gets a new
// FakeUi and TForm1 from init, which cleanup throws away.
class DropsTest : public QObject {
  Q_OBJECT

  QTemporaryDir root;
  std::unique_ptr<FakeUi> fakeUi;
  std::unique_ptr<TForm1> form;

  // Every fixture file lives under this folder inside the temporary directory.
  QString site() const { return root.filePath("site"); }
  // Selects `name` in the file list showing `folder`.
  void chooseFile(const QString& folder, const QString& name) {
    form->FileListBox1->setDirectory(folder);
    const auto items = form->FileListBox1->findItems(name, Qt::MatchExactly);
    QVERIFY2(items.size() == 1, qPrintable(name));
    form->FileListBox1->setCurrentItem(items.first());
  }
  // The payload the file list gives a drag of its current item.
  std::unique_ptr<QMimeData> dragPayload() const {
    const QModelIndex index = form->FileListBox1->currentIndex();
    return std::unique_ptr<QMimeData>(form->FileListBox1->model()->mimeData({index}));
  }
  // With "one word two", start 4 and length 4 select "word"; the expected rows show pictures and
  // sounds going in before it and page links wrapping it.
  void selectWord() {
    form->ActiveMemo->setBytes("one word two");
    form->ActiveMemo->setSelStart(4);
    form->ActiveMemo->setSelLength(4);
  }
  // Item indexes 0 to 3 are N, IE, C and L, matching the audio column; -1 sets no choice. The
  // group is made on the first call for each form, and the parameter name keeps clear of the form
  // member.
  void setAudioForm(int form_) {
    if (!form->advanced().rgDandDAudio)
      form->advanced().rgDandDAudio = new RadioGroup("Drag and Drop Audio", {"N", "IE", "C", "L"}, form.get(), 4);
    form->advanced().rgDandDAudio->setItemIndex(form_);
  }

private slots:
  // Some files are deliberately wrong: broken.jpg and fake.png hold text, photo.jpeg is never read
  // because .jpeg inserts nothing, and the sound files hold only "RIFF" since only their paths
  // reach the output.
  void initTestCase() {
    QVERIFY(root.isValid());
    QVERIFY(writeFileBytes(site() + "/index.html", "<HTML></HTML>"));
    QVERIFY(writeFileBytes(site() + "/a.html", "a"));
    QVERIFY(writeFileBytes(site() + "/UPPER.HTM", "u"));
    QVERIFY(writeFileBytes(site() + "/notes.txt", "n"));
    QVERIFY(writeFileBytes(site() + "/sub/b.html", "b"));
    QVERIFY(writeFileBytes(site() + "/img/logo.gif", gifOfSize(88, 31)));
    QVERIFY(writeFileBytes(site() + "/img/photo.jpeg", "not looked at"));
    QVERIFY(writeFileBytes(site() + "/img/broken.jpg", "this is no JPEG"));
    QVERIFY(writeFileBytes(site() + "/img/fake.png", "no PNG signature here"));
    QVERIFY(savePicture(site() + "/img/PHOTO.JPG", 30, 10, "JPG"));
    QVERIFY(savePicture(site() + "/img/pic.png", 40, 20, "PNG"));
    QVERIFY(savePicture(site() + "/img/box.bmp", 7, 5, "BMP"));
    for (const char* sound : {"x.wav", "y.au", "z.mid", "w.aif"})
      QVERIFY(writeFileBytes(site() + "/snd/" + sound, "RIFF"));
  }
  // fakeUi is reset after the form is built, so anything shown during construction does not count
  // toward the checks on shown.
  void init() {
    fakeUi = std::make_unique<FakeUi>();
    form = std::make_unique<TForm1>(root.path());
    fakeUi->reset();
  }
  // The form is destroyed before the fake UI it may still report to.
  void cleanup() {
    form.reset();
    fakeUi.reset();
  }

  // Paths use backslashes in, forward slashes out: a file below or above the document's folder
  // becomes relative ("img/logo.gif", "../a.html"), an untitled document gives just the file name,
  // and a bare document name or another drive gives the full path.
  void relativePathOfWindowsPaths_data() {
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QTest::newRow("picture below") << "C:\\site\\index.html"
                                   << "C:\\site\\img\\logo.gif"
                                   << "img/logo.gif";
    QTest::newRow("page above") << "C:\\site\\sub\\b.html"
                                << "C:\\site\\a.html"
                                << "../a.html";
    QTest::newRow("untitled") << ""
                              << "C:\\site\\img\\logo.gif"
                              << "logo.gif";
    QTest::newRow("bare name") << "page.html"
                               << "C:\\site\\img\\logo.gif"
                               << "C:/site/img/logo.gif";
    QTest::newRow("other drive") << "C:\\site\\index.html"
                                 << "D:\\pics\\x.png"
                                 << "D:/pics/x.png";
    QTest::newRow("posix") << "/srv/site/sub/b.html"
                           << "/srv/site/img/a.gif"
                           << "../img/a.gif";
    QTest::newRow("posix bare name") << "b.html"
                                     << "/srv/site/img/a.gif"
                                     << "/srv/site/img/a.gif";
    QTest::newRow("nothing chosen") << "/srv/site/b.html"
                                    << ""
                                    << "";
  }
  void relativePathOfWindowsPaths() {
    QFETCH(QString, document);
    QFETCH(QString, file);
    QFETCH(QString, expected);
    QCOMPARE(dropRelativePath(document, file), expected);
  }

  // document is relative to the temporary root, folder to the site folder, and audio is the item
  // index passed to setAudioForm.
  void dropInsertsByExtension_data() {
    QTest::addColumn<QString>("document");  // under the test folder; "" untitled; no "/" a bare name
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("audio");
    QTest::addColumn<QByteArray>("expected");
    // The text left untouched when a drop inserts nothing.
    const QByteArray none = "one word two";
    QTest::newRow("gif 88 x 31") << "site/index.html"
                                 << "img"
                                 << "logo.gif" << 1
                                 << QByteArray("one <IMG src=\"img/logo.gif\" width=88 height=31 border=0>word two");
    QTest::newRow("page link") << "site/sub/b.html"
                               << ""
                               << "a.html" << 1 << QByteArray("one <A href=\"../a.html\">word</A> two");
    QTest::newRow("upper-case .HTM") << "site/index.html"
                                     << ""
                                     << "UPPER.HTM" << 1 << QByteArray("one <A href=\"UPPER.HTM\">word</A> two");
    QTest::newRow("untitled page") << ""
                                   << "img"
                                   << "logo.gif" << 1
                                   << QByteArray("one <IMG src=\"logo.gif\" width=88 height=31 border=0>word two");
    // With a bare document name the source is the file's absolute path, which is known only at run
    // time because the temporary root changes each run.
    QTest::newRow("bare-name page") << "page.html"
                                    << "img"
                                    << "logo.gif" << 1
                                    << "one <IMG src=\"" + root.filePath("site/img/logo.gif").toUtf8() +
                                           "\" width=88 height=31 border=0>word two";
    // An upper-case extension is still treated as a picture; 30 x 10 is the size savePicture
    // wrote.
    QTest::newRow("PHOTO.JPG decoded") << "site/index.html"
                                       << "img"
                                       << "PHOTO.JPG" << 1
                                       << QByteArray(
                                              "one <IMG src=\"img/PHOTO.JPG\" width=30 height=10 border=0>word two");
    QTest::newRow("png") << "site/index.html"
                         << "img"
                         << "pic.png" << 1
                         << QByteArray("one <IMG src=\"img/pic.png\" width=40 height=20 border=0>word two");
    // A .png without its signature is still inserted, with size 0 x 0, while a broken .jpg raises
    // an error instead.
    QTest::newRow("png without signature")
        << "site/index.html"
        << "img"
        << "fake.png" << 1 << QByteArray("one <IMG src=\"img/fake.png\" width=0 height=0 border=0>word two");
    QTest::newRow("bmp") << "site/index.html"
                         << "img"
                         << "box.bmp" << 1
                         << QByteArray("one <IMG src=\"img/box.bmp\" width=7 height=5 border=0>word two");
    QTest::newRow(".jpeg is nothing") << "site/index.html"
                                      << "img"
                                      << "photo.jpeg" << 1 << none;
    QTest::newRow(".txt is nothing") << "site/index.html"
                                     << ""
                                     << "notes.txt" << 1 << none;
    // The audio choice alone picks the tag: 0 EMBED with autostart, 1 BGSOUND, 2 the crescendo
    // EMBED, 3 an anchor before the word.
    QTest::newRow("sound N") << "site/index.html"
                             << "snd"
                             << "x.wav" << 0
                             << QByteArray(
                                    "one <EMBED src=\"snd/x.wav\" width=0 height=0 autostart=true loop=1>word two");
    QTest::newRow("sound IE") << "site/index.html"
                              << "snd"
                              << "y.au" << 1 << QByteArray("one <BGSOUND src=\"snd/y.au\">word two");
    QTest::newRow("sound C") << "site/index.html"
                             << "snd"
                             << "z.mid" << 2
                             << "one <EMBED type=\"music/crescendo\" song=\"snd/z.mid\" pluginspage=\"" +
                                    CrescendoPluginsPage.toUtf8() + "\" width=200 height=55>word two";
    QTest::newRow("sound L") << "site/index.html"
                             << "snd"
                             << "w.aif" << 3 << QByteArray("one <A href=\"snd/w.aif\">word two");
    // With no choice set the output is the same as for IE.
    QTest::newRow("sound, no choice") << "site/index.html"
                                      << "snd"
                                      << "x.wav" << -1 << QByteArray("one <BGSOUND src=\"snd/x.wav\">word two");
  }
  // The drop handler is called directly with the file list as source, bypassing the event path
  // tested in dropsFromElsewhereAreRefused.
  void dropInsertsByExtension() {
    QFETCH(QString, document);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(int, audio);
    QFETCH(QByteArray, expected);
    setAudioForm(audio);
    // A document containing "/" is placed under the root, so "site/index.html" becomes
    // root/site/index.html; "" and "page.html" are used as they are.
    form->ActiveEdit->setText(document.contains('/') ? root.filePath(document) : document);
    chooseFile(site() + "/" + folder, name);
    selectWord();
    const auto payload = dragPayload();
    // cleanPath is needed because an empty folder gives "site//a.html".
    QCOMPARE(payload->urls().value(0).toLocalFile(), QDir::cleanPath(site() + "/" + folder + "/" + name));
    form->integration().Memo1DragDrop(form->Memo[0], form->FileListBox1, payload.get());
    QCOMPARE(form->ActiveMemo->bytes(), expected);
    QVERIFY(fakeUi->shown.isEmpty());
  }

  void undecodablePictureIsReportedAndInsertsNothing() {
    form->ActiveEdit->setText(site() + "/index.html");
    chooseFile(site() + "/img", "broken.jpg");
    selectWord();
    const auto payload = dragPayload();
    // Exactly one error must appear, naming the file, and the text must stay as it was.
    runGuarded([&] { form->integration().Memo1DragDrop(form->Memo[0], form->FileListBox1, payload.get()); });
    QCOMPARE(form->ActiveMemo->bytes(), QByteArray("one word two"));
    const QStringList errors = fakeUi->texts("error");
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().startsWith("Invalid picture " + site() + "/img/broken.jpg"), qPrintable(errors.first()));
  }

  // A photo of many megapixels is measured from its header: decoding it whole would pass the
  // picture loader's memory limit. The files hold a real small picture whose header is made
  // to say 8000 x 6000, and a bitmap header with no rows behind it.
  void largePicturesAreMeasuredFromTheirHeaders_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("jpeg") << "big.jpg" << QByteArray("one <IMG src=\"img/big.jpg\" width=8000 height=6000 border=0>word two");
    QTest::newRow("bmp") << "big.bmp" << QByteArray("one <IMG src=\"img/big.bmp\" width=12000 height=9000 border=0>word two");
  }
  // A real 16 x 8 JPEG is encoded in memory, then its frame header is made to claim 8000 x 6000.
  void largePicturesAreMeasuredFromTheirHeaders() {
    QFETCH(QString, name);
    QFETCH(QByteArray, expected);
    QByteArray jpeg;
    {
      QBuffer buffer(&jpeg);
      QVERIFY(buffer.open(QIODevice::WriteOnly));
      QImage small(16, 8, QImage::Format_RGB32);
      small.fill(Qt::darkCyan);
      QVERIFY(small.save(&buffer, "JPG"));
    }
    // FF C0 is the baseline start-of-frame marker; it cannot be at offset 0, where the
    // start-of-image marker sits.
    const int frame = int(jpeg.indexOf(QByteArray("\xFF\xC0", 2)));
    QVERIFY(frame > 0);
    // Past the marker (2 bytes), the length (2) and the precision (1) come the height and width,
    // two big-endian bytes each.
    jpeg.replace(frame + 5, 4, QByteArray("\x17\x70\x1F\x40", 4));  // height 6000, width 8000
    QVERIFY(writeFileBytes(site() + "/img/big.jpg", jpeg));
    // The 14-byte file header has a zero size and pixel data offset 0x36, which is 54 = 14 + 40.
    QByteArray bmp("BM");
    bmp += QByteArray("\0\0\0\0\0\0\0\0\x36\0\0\0", 12);
    bmp += QByteArray("\x28\0\0\0\xE0\x2E\0\0\x28\x23\0\0\x01\0\x18\0", 16);  // 40, 12000, 9000, 1, 24
    // The 16 info-header bytes above plus these 24 zeros make the 40 bytes the header declares; no
    // pixel rows follow.
    bmp += QByteArray(24, '\0');
    QVERIFY(writeFileBytes(site() + "/img/big.bmp", bmp));

    form->ActiveEdit->setText(site() + "/index.html");
    chooseFile(site() + "/img", name);
    selectWord();
    const auto payload = dragPayload();
    runGuarded([&] { form->integration().Memo1DragDrop(form->Memo[0], form->FileListBox1, payload.get()); });
    // No message may be shown; on failure, every shown text is printed joined by "|".
    QVERIFY2(fakeUi->shown.isEmpty(), qPrintable(fakeUi->texts().join("|")));
    QCOMPARE(form->ActiveMemo->bytes(), expected);
  }

  void dropsFromElsewhereAreRefused() {
    form->ActiveEdit->setText(site() + "/index.html");
    chooseFile(site(), "a.html");
    selectWord();
    const auto payload = dragPayload();
    // A drop whose source is not the file list (here: another program) reaches no handler.
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, payload.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form->Memo[0]->viewport(), &drop);
    QVERIFY(!drop.isAccepted());
    QCOMPARE(form->ActiveMemo->bytes(), QByteArray("one word two"));
    // Dragging over is allowed only from the file list or an editor, not from nothing or the
    // directory list.
    QVERIFY(!form->integration().Memo1DragOver(nullptr));
    QVERIFY(!form->integration().Memo1DragOver(form->DirectoryListBox1));
    QVERIFY(form->integration().Memo1DragOver(form->FileListBox1));
    QVERIFY(form->integration().Memo1DragOver(form->Memo[4]));
    // From one editor to another: accepted, nothing changes.
    form->integration().Memo1DragDrop(form->Memo[0], form->Memo[1], payload.get());
    QCOMPARE(form->ActiveMemo->bytes(), QByteArray("one word two"));
  }

  // The key inserts an upper-case HREF relative to index.html in the site folder; with no
  // selection an empty anchor goes in at the caret, with no chosen file the href is empty, and any
  // other key changes nothing.
  void lKeyLinksTheSelection_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("selection");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("l, text file") << "notes.txt" << int(Qt::Key_L) << int(Qt::NoModifier) << true
                                  << QByteArray("one <A HREF=\"notes.txt\">word</A> two");
    QTest::newRow("L, page in a folder") << "sub/b.html" << int(Qt::Key_L) << int(Qt::ShiftModifier) << true
                                         << QByteArray("one <A HREF=\"sub/b.html\">word</A> two");
    QTest::newRow("no selection") << "a.html" << int(Qt::Key_L) << int(Qt::NoModifier) << false
                                  << QByteArray("one <A HREF=\"a.html\"></A>word two");
    QTest::newRow("nothing chosen") << "" << int(Qt::Key_L) << int(Qt::NoModifier) << true
                                    << QByteArray("one <A HREF=\"\">word</A> two");
    QTest::newRow("other key") << "a.html" << int(Qt::Key_K) << int(Qt::NoModifier) << true
                               << QByteArray("one word two");
  }
  void lKeyLinksTheSelection() {
    QFETCH(QString, name);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, selection);
    QFETCH(QByteArray, expected);
    form->ActiveEdit->setText(site() + "/index.html");
    if (name.isEmpty()) {
      form->FileListBox1->setDirectory(site());
      // Row -1 clears the current item, so no file is chosen.
      form->FileListBox1->setCurrentRow(-1);
    } else {
      // "sub/b.html" splits into folder "sub" and name "b.html"; a plain name has path ".", which
      // stays in the site folder.
      chooseFile(site() + "/" + QFileInfo(name).path(), QFileInfo(name).fileName());
    }
    selectWord();
    // Length 0 leaves the caret at 4, before "word".
    if (!selection) form->ActiveMemo->setSelLength(0);
    QTest::keyClick(form->FileListBox1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(form->ActiveMemo->bytes(), expected);
  }
};

// QTEST_MAIN builds the application and runs every private slot; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(DropsTest)
#include "drops_test.moc"
