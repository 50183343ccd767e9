// The Custom page: setup through the real dialog, the writes to orvane.ini, the enabling
// rules and the clicks.
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "editor/window/Areas.h"
#include "editor/window/corvane.h"
#include "platform/TIniFile.h"
#include "tests/support/DialogQueue.h"
#include "tests/support/FakeUi.h"

namespace {
// A dialog step that fills the setup dialog and presses OK (or Cancel).
DialogQueue::Step fillSetup(const QString& number, const QString& caption, const QString& open, const QString& close,
                            int result = QDialog::Accepted) {
  // The lambda captures by value so the step can run after fillSetup returns. Its return value
  // becomes the dialog's result, and the object names must match the setup dialog's children.
  return [=](QDialog& d) {
    d.findChild<QComboBox*>("cbButtonNumber")->setEditText(number);
    d.findChild<QLineEdit*>("edtCaption")->setText(caption);
    d.findChild<QLineEdit*>("edtOpeningTag")->setText(open);
    d.findChild<QLineEdit*>("edtClosingTag")->setText(close);
    return result;
  };
}
}  // namespace

class CustomButtonsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir;
  // These are recreated for each test in init and released in cleanup, so no state carries over
  // between tests.
  std::unique_ptr<FakeUi> fakeUi;
  // The form is built on the temporary folder, so orvane.ini is read and written there.
  std::unique_ptr<TForm1> form;

  QString iniPath() const { return dir->filePath("orvane.ini"); }
  // The "<missing>" default tells a key that was never written apart from one stored empty.
  QString ini(const QString& key) const {
    return TIniFile(iniPath()).ReadString("CustomButton", key, "<missing>");
  }
  QToolButton* button(int n) const { return form->findChild<QToolButton*>("sbC" + QString::number(n)); }
  // Exactly one dialog is expected per Setup click. unexpected counts dialogs that had no queued
  // step, and seen records which dialog class appeared.
  void setup(DialogQueue::Step step) {
    DialogQueue queue;
    queue.then(std::move(step));
    form->findChild<QToolButton*>("sbSetupCustom")->click();
    QCOMPARE(queue.unexpected, 0);
    QCOMPARE(queue.seen, QStringList{"TdlgCustom"});
  }
  // The document "one word two" with "word" selected.
  void selectWord() {
    // Offsets 4 to 8 select "word" in the 12-byte text.
    form->ActiveMemo->setBytes("one word two");
    form->ActiveMemo->setSelStart(4);
    form->ActiveMemo->setSelLength(4);
  }

private slots:
  void init() {
    dir = std::make_unique<QTemporaryDir>();
    fakeUi = std::make_unique<FakeUi>();
    form = std::make_unique<TForm1>(dir->path());
    // Anything the form recorded while being built is cleared, so each test sees only its own
    // messages.
    fakeUi->reset();
  }
  void cleanup() {
    // The form is destroyed first, while the fake UI and the folder it uses still exist.
    form.reset();
    fakeUi.reset();
    dir.reset();
  }

  void pageStartsWithSetupAndTenDisabledButtons() {
    auto* setupButton = form->findChild<QToolButton*>("sbSetupCustom");
    QVERIFY(setupButton);
    QCOMPARE(setupButton->text(), QString("Setup"));
    QCOMPARE(setupButton->toolTip(), QString("Customize your own buttons."));
    for (int n = 1; n <= 10; ++n) {
      QCOMPARE(button(n)->text(), QString::number(n));
      QVERIFY(!button(n)->isEnabled());
      // sbC is zero-based, so button n is entry n-1.
      QCOMPARE(form->customButtons().sbC[n - 1], button(n));
    }
  }

  // The keys follow the pattern Caption<n>, C<n>Open and C<n>Close in the CustomButton section.
  void setupWritesKeysShowsCaptionAndWrapsOnClick() {
    setup(fillSetup("3", "Em", "<EM>", "</EM>"));
    QCOMPARE(ini("Caption3"), QString("Em"));
    QCOMPARE(ini("C3Open"), QString("<EM>"));
    QCOMPARE(ini("C3Close"), QString("</EM>"));
    QCOMPARE(button(3)->text(), QString("Em"));
    QVERIFY(button(3)->isEnabled());
    // Written in the order caption, opening, closing.
    QCOMPARE(TIniFile(iniPath()).ReadSection("CustomButton"), (QStringList{"Caption3", "C3Open", "C3Close"}));

    selectWord();
    button(3)->click();
    // The opening and closing texts are inserted around the selection, and the selection moves to
    // stay on "word", now at offsets 8 to 12.
    QCOMPARE(form->ActiveMemo->bytes(), QByteArray("one <EM>word</EM> two"));
    QCOMPARE(form->ActiveMemo->selectedBytes(), QByteArray("word"));
  }

  void openingTextAloneGoesBeforeTheSelection() {
    setup(fillSetup("1", "Br", "<BR>", ""));
    selectWord();
    button(1)->click();
    QCOMPARE(form->ActiveMemo->bytes(), QByteArray("one <BR>word two"));
    QCOMPARE(form->ActiveMemo->selectedBytes(), QByteArray("word"));
  }

  // With an empty caption the number is stored as the caption. The button stays disabled, though
  // its opening text is still held (entry 4 for button 5).
  void emptyCaptionFallsBackToTheNumber() {
    setup(fillSetup("5", "", "<HR>", ""));
    QCOMPARE(button(5)->text(), QString("5"));
    QVERIFY(!button(5)->isEnabled());
    QCOMPARE(ini("Caption5"), QString("5"));
    QCOMPARE(ini("C5Open"), QString("<HR>"));
    QCOMPARE(form->customButtons().CustomOpen[4], QString("<HR>"));
  }

  // A later empty opening text does not disable the button. The click then adds only the closing
  // text, and with both texts empty it changes nothing.
  void emptyOpeningTextLeavesAnEnabledButtonEnabled() {
    setup(fillSetup("2", "B", "<B>", "</B>"));
    setup(fillSetup("2", "Close only", "", "</I>"));
    QVERIFY(button(2)->isEnabled());
    QCOMPARE(button(2)->text(), QString("Close only"));
    selectWord();
    button(2)->click();
    QCOMPARE(form->ActiveMemo->bytes(), QByteArray("one word</I> two"));

    setup(fillSetup("2", "Nothing", "", ""));
    QVERIFY(button(2)->isEnabled());
    selectWord();
    button(2)->click();
    QCOMPARE(form->ActiveMemo->bytes(), QByteArray("one word two"));
  }

  // Choosing a number from the list loads that definition into the boxes. Typed text that is no
  // exact button number, such as "11" or "03", leaves them as they are, and an undefined button
  // shows its number with empty tags.
  void choosingANumberShowsThatButton() {
    setup(fillSetup("3", "Em", "<EM>", "</EM>"));
    DialogQueue queue;
    QStringList shownFor3, afterOtherText;
    queue.then([&](QDialog& d) {
      auto* number = d.findChild<QComboBox*>("cbButtonNumber");
      auto* caption = d.findChild<QLineEdit*>("edtCaption");
      auto* open = d.findChild<QLineEdit*>("edtOpeningTag");
      auto* close = d.findChild<QLineEdit*>("edtClosingTag");
      number->setCurrentIndex(number->findText("3"));
      shownFor3 << caption->text() << open->text() << close->text();
      number->setEditText("11");  // not a button: the boxes keep what they show
      number->setEditText("03");
      afterOtherText << caption->text() << open->text() << close->text();
      number->setCurrentIndex(number->findText("4"));
      afterOtherText << caption->text() << open->text() << close->text();
      open->setText("<CHANGED>");
      return int(QDialog::Rejected);
    });
    form->findChild<QToolButton*>("sbSetupCustom")->click();
    QCOMPARE(shownFor3, (QStringList{"Em", "<EM>", "</EM>"}));
    QCOMPARE(afterOtherText, (QStringList{"Em", "<EM>", "</EM>", "4", "", ""}));
    // Cancel changed nothing.
    QCOMPARE(ini("C4Open"), QString("<missing>"));
    QCOMPARE(button(4)->text(), QString("4"));
    QVERIFY(!button(4)->isEnabled());
    QCOMPARE(button(3)->text(), QString("Em"));
  }

  // Rows with an accepted result show that only the plain numbers 1 to 10 are taken, so "07" is
  // refused as well as 0 and 11.
  void cancelOrANumberOutsideTheRangeWritesNothing_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("result");
    QTest::newRow("cancel") << "7" << int(QDialog::Rejected);
    QTest::newRow("empty number") << "" << int(QDialog::Accepted);
    QTest::newRow("eleven") << "11" << int(QDialog::Accepted);
    QTest::newRow("zero") << "0" << int(QDialog::Accepted);
    QTest::newRow("leading zero") << "07" << int(QDialog::Accepted);
  }
  void cancelOrANumberOutsideTheRangeWritesNothing() {
    QFETCH(QString, number);
    QFETCH(int, result);
    setup(fillSetup(number, "X", "<X>", "</X>", result));
    // Beyond writing no keys, the setup does not even create the settings file, and no message is
    // shown.
    QVERIFY(!QFile::exists(iniPath()));
    for (int n = 1; n <= 10; ++n) {
      QCOMPARE(button(n)->text(), QString::number(n));
      QVERIFY(!button(n)->isEnabled());
    }
    QVERIFY(fakeUi->shown.isEmpty());
  }

  // AppPath ends with a separator, since it is joined directly to the file name. After the failed
  // write the button and the in-memory opening text (entry 5) stay unchanged.
  void unwritableSettingsFileStopsTheSetup() {
    // A folder where the settings file should be: no write can succeed.
    QVERIFY(QDir(dir->path()).mkdir("orvane.ini"));
    setup(fillSetup("6", "Em", "<EM>", "</EM>"));
    QCOMPARE(fakeUi->texts("error"), QStringList{"Unable to write to " + form->AppPath + "orvane.ini"});
    QCOMPARE(button(6)->text(), QString("6"));
    QVERIFY(!button(6)->isEnabled());
    QCOMPARE(form->customButtons().CustomOpen[5], QString());
  }

  void definitionsSurviveARestart() {
    setup(fillSetup("3", "Em", "<EM>", "</EM>"));
    setup(fillSetup("4", "Close only", "", "</I>"));
    setup(fillSetup("8", "", "<BR>", ""));
    // A second form on the same folder reads orvane.ini. After this restart a button is enabled
    // only when its opening text is non-empty, so button 4 is disabled and button 8 is enabled
    // under the caption "8".
    TForm1 second(dir->path());
    auto* b3 = second.findChild<QToolButton*>("sbC3");
    QCOMPARE(b3->text(), QString("Em"));
    QVERIFY(b3->isEnabled());
    QCOMPARE(second.customButtons().CustomOpen[2], QString("<EM>"));
    QCOMPARE(second.customButtons().CustomClose[2], QString("</EM>"));
    auto* b4 = second.findChild<QToolButton*>("sbC4");
    QCOMPARE(b4->text(), QString("Close only"));
    QVERIFY(!b4->isEnabled());
    QCOMPARE(second.customButtons().CustomClose[3], QString("</I>"));
    auto* b8 = second.findChild<QToolButton*>("sbC8");
    QCOMPARE(b8->text(), QString("8"));
    QVERIFY(b8->isEnabled());
  }
};

// The widget tests need a full application, so this main creates one.
QTEST_MAIN(CustomButtonsTest)
#include "custom_buttons_test.moc"
