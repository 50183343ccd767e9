// What the user sees: hints shown literally, plain information boxes, toolbar pictures that
// mean their command, dialogs wide enough for their captions, the starting state of the frame,
// table and font dialogs, and the help text that tells the keys and the settings kept.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>
#include <functional>

#include "editor/custom/cDlgTagandAttrib.h"
#include "editor/dialogs/cDlgFont.h"
#include "editor/dialogs/cDlgFrame.h"
#include "editor/dialogs/cDlgTable.h"
#include "editor/dialogs/cdlgStyType.h"
#include "editor/window/corvane.h"
#include "platform/QtUiServices.h"
#include "tests/support/DialogQueue.h"
#include "tests/support/FakeUi.h"
#include "tests/support/TestFiles.h"

using namespace platform;
using namespace orvane;

namespace {
SharedColorChooser chooser;

// The hint Qt shows for `widget` after the mouse rested on it, as the text a user reads.
QLabel* hoverHint(QWidget* widget) {
  QToolTip::hideText();
  const QPoint local = widget->rect().center();
  QHelpEvent event(QEvent::ToolTip, local, widget->mapToGlobal(local));
  QApplication::sendEvent(widget, &event);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible()) return qobject_cast<QLabel*>(w);
  return nullptr;
}

QString shownText(const QLabel* label) {
  if (label->textFormat() == Qt::PlainText) return label->text();
  QTextDocument document;
  document.setHtml(label->text());
  return document.toPlainText();
}

// Once the message box the next call opens is up: `look` reads it, then `answer` closes it.
void whenBoxOpens(Qt::Key answer, const std::function<void(QMessageBox&)>& look) {
  QTimer::singleShot(0, [answer, look] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    look(*box);
    QTest::keyClick(box, answer);
  });
}

}  // namespace

class LooksTest : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  FakeUi* m_ui = nullptr;
  TForm1* m_form = nullptr;

  QToolButton* button(const char* name) const { return m_form->findChild<QToolButton*>(QLatin1String(name)); }

private slots:
  void initTestCase() {
    QVERIFY(copyEditorDataFiles(m_dir.path()));
    m_ui = new FakeUi;
    m_form = new TForm1(m_dir.path());
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
  }
  void cleanupTestCase() {
    delete m_form;
    delete m_ui;
  }

  void hintsShowTheirMarkUpLiterally_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("hint");
    QTest::newRow("style block") << "tsStyleSheets"
                                 << "sbStyle"
                                 << "<STYLE>..</STYLE>";
    QTest::newRow("right justify") << "tsStandard"
                                   << "sbRight"
                                   << "Right Justify ( <P align=right>..</P>";
    QTest::newRow("ordered list") << "tsLists"
                                  << "sbOL"
                                  << "<OL>..</OL>";
    QTest::newRow("two lines") << "tsStyleSheets"
                               << "sbStyleDiv"
                               << "<DIV class=\"XXX\">..</DIV>";
  }
  void hintsShowTheirMarkUpLiterally() {
    QFETCH(QString, page);
    QFETCH(QString, control);
    QFETCH(QString, hint);
    m_form->pgcToolbar->setCurrentWidget(m_form->findChild<QWidget*>(page));
    QToolButton* b = button(qPrintable(control));
    QVERIFY(b && b->isVisible());
    QCOMPARE(b->toolTip(), hint);
    QLabel* tip = hoverHint(b);
    QVERIFY(tip);
    QCOMPARE(shownText(tip), hint);
  }

  // The CSS button's caption is blue; its hint is drawn like every other hint.
  void cssHintIsNotBlue() {
    m_form->pgcToolbar->setCurrentWidget(m_form->tsStyleSheets);
    QToolButton* css = button("CSS");
    QLabel* tip = hoverHint(css);
    QVERIFY(tip);
    QCOMPARE(shownText(tip), QString("Link to an  external Style Sheet"));
    const QImage shot = tip->grab().toImage();
    int blue = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) {
        const QColor c = shot.pixelColor(x, y);
        if (c.blue() > 180 && c.red() < 80 && c.green() < 80) ++blue;
      }
    QCOMPARE(blue, 0);
    // The caption keeps its blue.
    const QImage caption = css->grab().toImage();
    bool anyBlue = false;
    for (int y = 0; y < caption.height() && !anyBlue; ++y)
      for (int x = 0; x < caption.width() && !anyBlue; ++x) {
        const QColor c = caption.pixelColor(x, y);
        anyBlue = c.blue() > 180 && c.red() < 80 && c.green() < 80;
      }
    QVERIFY(anyBlue);
    QToolTip::hideText();
  }

  // Information and refusals come in a plain box: no icon, only OK.
  void informationBoxIsPlain() {
    QtUiServices real;
    QMessageBox::Icon icon = QMessageBox::Information;
    QStringList buttons;
    QString text;
    whenBoxOpens(Qt::Key_Return, [&](QMessageBox& box) {
      icon = box.icon();
      text = box.text();
      for (QAbstractButton* b : box.buttons()) buttons << b->text().remove('&');
    });
    real.showMessage("Sorry, Only 9 files open at a time.");
    QCOMPARE(icon, QMessageBox::NoIcon);
    QCOMPARE(text, QString("Sorry, Only 9 files open at a time."));
    QCOMPARE(buttons, QStringList{"OK"});
  }

  // Messages carry names and server replies: a name that looks like mark-up is shown as it
  // stands, and one pasted from a whole page is cut short in the middle.
  void messageTextIsShownAsItStands_data() {
    QTest::addColumn<int>("kind");  // 0 message, 1 error, 2 warning, 3 yes/no question
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const QString markup = "Cannot create file /tmp/<b>bold</b> <img src=\"x.png\">.html";
    QTest::newRow("mark-up in a message") << 0 << markup << markup;
    QTest::newRow("mark-up in an error") << 1 << markup << markup;
    QTest::newRow("mark-up in a warning") << 2 << markup << markup;
    QTest::newRow("mark-up in a question") << 3 << markup << markup;
    const QString name = QString(30000, QChar('a')) + "END";
    QTest::newRow("a name of a whole page")
        << 1 << "Cannot create file " + name
        << "Cannot create file " + QString(981, QChar('a')) + " \u2026 " + QString(997, QChar('a')) + "END";
  }
  void messageTextIsShownAsItStands() {
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QtUiServices real;
    Qt::TextFormat format = Qt::AutoText;
    QString boxText;
    whenBoxOpens(Qt::Key_Escape, [&](QMessageBox& box) {
      format = box.textFormat();
      boxText = box.text();
    });
    if (kind == 0) real.showMessage(text);
    if (kind == 1) real.showError(text);
    if (kind == 2) real.showWarning(text);
    if (kind == 3) QCOMPARE(real.askYesNo(text), Answer::No);
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(boxText, shown);
  }

  // The main buttons whose stock pictures meant something else have pictures of their own,
  // all four different.
  void clipboardAndFindButtonsHaveTheirOwnPictures() {
    QList<QImage> pictures;
    for (const char* name : {"sbCut", "sbCopy", "sbPaste", "sbFind"}) {
      QToolButton* b = button(name);
      QVERIFY2(b, name);
      const QImage picture = b->icon().pixmap(QSize(16, 16)).toImage();
      QVERIFY2(!picture.isNull(), name);
      for (const QImage& other : pictures) QVERIFY2(picture != other, name);
      pictures << picture;
      const QStyle::StandardPixmap stock[] = {QStyle::SP_DialogDiscardButton, QStyle::SP_FileDialogStart,
                                              QStyle::SP_FileDialogContentsView};
      for (QStyle::StandardPixmap s : stock)
        QVERIFY2(picture != m_form->style()->standardIcon(s).pixmap(QSize(16, 16)).toImage(), name);
    }
  }

  // The lists dialog shows its three tab captions whole.
  void listsDialogShowsEveryTabCaption() {
    TDlgTagandAttrib dialog(m_form->Places, [](const ListInsertion&) {});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* tabs = dialog.findChild<QTabWidget*>("PageControl1");
    QTabBar* bar = tabs->tabBar();
    QCOMPARE(bar->count(), 3);
    for (int i = 0; i < bar->count(); ++i) {
      const QRect r = bar->tabRect(i);
      QVERIFY2(bar->rect().contains(r), qPrintable(bar->tabText(i)));
      QVERIFY2(r.width() > bar->fontMetrics().horizontalAdvance(bar->tabText(i)), qPrintable(bar->tabText(i)));
      QVERIFY2(tabs->rect().contains(bar->geometry()), qPrintable(bar->tabText(i)));
    }
    QVERIFY(dialog.width() >= bar->sizeHint().width());
  }

  // The frame wizard shows no frame page until a layout is chosen; a size caption is enabled
  // exactly when its box is.
  void frameWizardStart() {
    TDlgFrame dialog{QString(), QString()};
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* pages = dialog.findChild<QTabWidget*>("PageControl2");
    auto* firstName = dialog.findChild<QLineEdit*>("EditF1Name");
    QVERIFY(!firstName->isVisible());
    QVERIFY(!pages->isVisible());
    auto* layout = dialog.findChild<QComboBox*>("CBox1");
    layout->setFocus();
    QTest::keyClick(layout, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(layout->view()->isVisible());
    QTest::keyClick(layout->view(), Qt::Key_Down);  // "2 Frame Vertical"
    QTest::keyClick(layout->view(), Qt::Key_Return);
    QCOMPARE(layout->currentText(), QString("2 Frame Vertical"));
    QVERIFY(firstName->isVisible());
    for (const char* boxName : {"CBF1Width", "CBF1Height", "CBF2Width", "CBF2Height"}) {
      auto* box = dialog.findChild<QComboBox*>(boxName);
      QLabel* caption = nullptr;
      for (QLabel* l : dialog.findChildren<QLabel*>())
        if (l->buddy() == box) caption = l;
      QVERIFY2(caption, boxName);
      QCOMPARE(caption->isEnabled(), box->isEnabled());
    }
    QVERIFY(dialog.findChild<QComboBox*>("CBF1Width")->isEnabled());
    QVERIFY(!dialog.findChild<QComboBox*>("CBF1Height")->isEnabled());
  }

  // The table's background colour is picked, not typed.
  void tableBackgroundColourIsNotTyped() {
    TDlgTable dialog(chooser);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* colour = dialog.findChild<QLineEdit*>("EditBkgColor");
    const QString before = colour->text();
    colour->setFocus();
    QTest::keyClicks(colour, "red");
    QCOMPARE(colour->text(), before);
    QVERIFY(colour->isReadOnly());
  }

  // Both installed-font lists are picked from, never typed in, and start with no font; the
  // first font chosen goes into the list like any other.
  void fontListsStartEmptyAndTakeTheFirstFont_data() {
    QTest::addColumn<QString>("dialogName");
    QTest::addColumn<QString>("listName");
    QTest::addColumn<QString>("familyBox");
    QTest::newRow("font dialog") << "TDlgFont"
                                 << "cbFontSelect"
                                 << "edtFont";
    QTest::newRow("style rule") << "TdlgStyType"
                                << "CBSelectFont"
                                << "EditFontFamily";
  }
  void fontListsStartEmptyAndTakeTheFirstFont() {
    QFETCH(QString, dialogName);
    QFETCH(QString, listName);
    QFETCH(QString, familyBox);
    std::unique_ptr<QDialog> dialog;
    if (dialogName == "TDlgFont")
      dialog = std::make_unique<TDlgFont>(chooser);
    else
      dialog = std::make_unique<TdlgStyType>(chooser);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    auto* fonts = dialog->findChild<QFontComboBox*>(listName);
    QVERIFY(fonts);
    // A list on another page of the dialog: click that page's tab, as a user does.
    if (auto* pages = dialog->findChild<QTabWidget*>(); pages && !fonts->isVisible()) {
      for (int i = 0; i < pages->count(); ++i)
        if (pages->widget(i)->isAncestorOf(fonts))
          QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(i).center());
    }
    QTRY_VERIFY(fonts->isVisible());
    QVERIFY(!fonts->isEditable());
    QCOMPARE(fonts->currentIndex(), -1);
    QCOMPARE(fonts->currentText(), QString());
    const QString first = fonts->itemText(0);
    QVERIFY(!first.isEmpty());
    fonts->setFocus();
    QTest::keyClick(fonts, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(fonts->view()->isVisible());
    QTest::keyClick(fonts->view(), Qt::Key_Home);
    QTest::keyClick(fonts->view(), Qt::Key_Return);
    QTRY_VERIFY(!fonts->view()->isVisible());
    QCOMPARE(dialog->findChild<QLineEdit*>(familyBox)->text(), first);
  }

  // The help's Keys table names every key of the main window's commands, and its settings
  // table names exactly the keys the editor writes to "orvane.ini".
  void helpTellsTheKeysAndTheSettings() {
    const QString help = QString::fromUtf8(readFileBytes(m_form->AppPath + "orvane.hlp"));
    const int keysAt = int(help.indexOf("name=\"keys\""));
    QVERIFY(keysAt > 0);
    const QString keys = help.mid(keysAt);
    for (QAction* action : m_form->findChildren<QAction*>()) {
      const QString key = action->shortcut().toString(QKeySequence::PortableText);
      if (!key.isEmpty()) QVERIFY2(keys.contains("<td>" + key), qPrintable(key));
    }

    const int settingsAt = int(help.indexOf("name=\"settings\""));
    const QString settings = help.mid(settingsAt, keysAt - settingsAt);
    QSet<QString> promised;
    static const QRegularExpression row("<tr><td>(\\w+)</td><td>([^<]+)</td>");
    for (auto m = row.globalMatch(settings); m.hasNext();) {
      const auto match = m.next();
      QString key = match.captured(2).section(" ..", 0, 0);  // "Caption1 .. Caption10": "Caption1"
      promised << match.captured(1) + "/" + key.replace(QRegularExpression("\\d+"), "N");
    }
    QVERIFY(!promised.isEmpty());

    // What the editor writes: a run that sets one custom button and then closes.
    QTemporaryDir folder;
    QVERIFY(copyEditorDataFiles(folder.path()));
    {
      TForm1 form(folder.path());
      DialogQueue setup;
      setup.then([](QDialog& d) {
        d.findChild<QComboBox*>("cbButtonNumber")->setEditText("1");
        d.findChild<QLineEdit*>("edtCaption")->setText("Cap");
        d.findChild<QLineEdit*>("edtOpeningTag")->setText("<B>");
        d.findChild<QLineEdit*>("edtClosingTag")->setText("</B>");
        return int(QDialog::Accepted);
      });
      form.findChild<QToolButton*>("sbSetupCustom")->click();
      QCOMPARE(setup.seen.size(), 1);
      form.close();  // the settings are written when the window closes
    }
    QSet<QString> written;
    const QString ini = QString::fromUtf8(readFileBytes(folder.filePath("orvane.ini")));
    QString section;
    for (const QString& line : ini.split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts)) {
      if (line.startsWith('[')) {
        section = line.mid(1, line.indexOf(']') - 1);
        continue;
      }
      QString key = line.section('=', 0, 0);
      written << section + "/" + key.replace(QRegularExpression("\\d+"), "N");
    }
    QCOMPARE(promised, written);
  }
};

QTEST_MAIN(LooksTest)
#include "looks_test.moc"
