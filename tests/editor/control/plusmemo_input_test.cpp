// The editor control driven from the keyboard, the real clipboard and drops: the exact
// bytes travel between editors, text from other programs goes in as UTF-8 with CR LF line
// ends, and only the keys the editor offers change the text.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QtTest>

#include "editor/control/TPlusMemo.h"

using namespace orvane;

namespace {
// Bytes that a UTF-8 string would change: a Latin-1 letter, a NUL, a stray 0xFF, a lone LF.
const QByteArray kRawBytes("caf\xE9 A\0B \xFF end\nnext", 20);

void selectAllByKey(TPlusMemo& memo) { QTest::keyClick(&memo, Qt::Key_A, Qt::ControlModifier); }
}  // namespace

class PlusMemoInputTest : public QObject {
  Q_OBJECT
private slots:
  void clipboardCarriesExactBytes_data();
  void clipboardCarriesExactBytes();
  void textFromOtherProgramsGoesInAsUtf8();
  void dropFromAnotherEditorCarriesExactBytes();
  void onlyTheEditorsKeysChangeText_data();
  void onlyTheEditorsKeysChangeText();
};

void PlusMemoInputTest::clipboardCarriesExactBytes_data() {
  QTest::addColumn<int>("takeKey");
  QTest::addColumn<int>("takeModifiers");
  QTest::addColumn<int>("putKey");
  QTest::addColumn<int>("putModifiers");
  QTest::addColumn<bool>("cut");
  QTest::newRow("Ctrl+C, Ctrl+V") << int(Qt::Key_C) << int(Qt::ControlModifier) << int(Qt::Key_V)
                                  << int(Qt::ControlModifier) << false;
  QTest::newRow("Ctrl+X, Ctrl+V") << int(Qt::Key_X) << int(Qt::ControlModifier) << int(Qt::Key_V)
                                  << int(Qt::ControlModifier) << true;
  QTest::newRow("Ctrl+Insert, Shift+Insert")
      << int(Qt::Key_Insert) << int(Qt::ControlModifier) << int(Qt::Key_Insert) << int(Qt::ShiftModifier) << false;
}

void PlusMemoInputTest::clipboardCarriesExactBytes() {
  QFETCH(int, takeKey);
  QFETCH(int, takeModifiers);
  QFETCH(int, putKey);
  QFETCH(int, putModifiers);
  QFETCH(bool, cut);
  TPlusMemo source;
  TPlusMemo target;
  source.setBytes(kRawBytes);
  target.setBytes("[]");
  selectAllByKey(source);
  QTest::keyClick(&source, Qt::Key(takeKey), Qt::KeyboardModifiers(takeModifiers));
  QCOMPARE(source.bytes(), cut ? QByteArray() : kRawBytes);
  // Other programs get the text beside our bytes.
  QVERIFY(QApplication::clipboard()->mimeData()->hasText());

  target.setSelStart(1);
  QTest::keyClick(&target, Qt::Key(putKey), Qt::KeyboardModifiers(putModifiers));
  QCOMPARE(target.bytes(), "[" + kRawBytes + "]");
  // Pasting back into the same editor gives the same bytes too.
  if (cut) {
    QTest::keyClick(&source, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(source.bytes(), kRawBytes);
  }
}

void PlusMemoInputTest::textFromOtherProgramsGoesInAsUtf8() {
  TPlusMemo memo;
  QApplication::clipboard()->setText(QStringLiteral("caf\u00e9\nline\r\nend\r"));
  QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(memo.bytes(), QByteArray("caf\xC3\xA9\r\nline\r\nend\r\n"));
}

void PlusMemoInputTest::dropFromAnotherEditorCarriesExactBytes() {
  // A drag takes the same data as a copy; the drop is delivered as Qt delivers it.
  TPlusMemo source;
  source.setBytes(kRawBytes);
  selectAllByKey(source);
  QTest::keyClick(&source, Qt::Key_C, Qt::ControlModifier);
  QMimeData dragged;
  for (const QString& format : QApplication::clipboard()->mimeData()->formats())
    dragged.setData(format, QApplication::clipboard()->mimeData()->data(format));

  TPlusMemo target;
  target.resize(400, 200);
  target.show();
  QVERIFY(QTest::qWaitForWindowExposed(&target));
  const QPoint at(5, 5);
  QDragEnterEvent enter(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target.viewport(), &enter);
  QDragMoveEvent move(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target.viewport(), &move);
  QDropEvent drop(QPointF(at), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target.viewport(), &drop);
  QCOMPARE(target.bytes(), kRawBytes);
}

void PlusMemoInputTest::onlyTheEditorsKeysChangeText_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<QByteArray>("expected");
  const int ctrl = Qt::ControlModifier;
  const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
  // The text is "ab\r\ncd\r\n" with "ab" selected; keys that are not the editor's change nothing.
  const QByteArray text("ab\r\ncd\r\n");
  QTest::newRow("Ctrl+U (lower case)") << int(Qt::Key_U) << ctrl << text;
  QTest::newRow("Ctrl+Shift+U (upper case)") << int(Qt::Key_U) << ctrlShift << text;
  QTest::newRow("Ctrl+L (cut line)") << int(Qt::Key_L) << ctrl << text;
  QTest::newRow("Ctrl+Shift+L (delete line)") << int(Qt::Key_L) << ctrlShift << text;
  QTest::newRow("Ctrl+T (swap lines)") << int(Qt::Key_T) << ctrl << text;
  QTest::newRow("Ctrl+D (duplicate)") << int(Qt::Key_D) << ctrl << text;
  QTest::newRow("Ctrl+Shift+T (copy line)") << int(Qt::Key_T) << ctrlShift << text;
  // The editor's own keys still work.
  QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << QByteArray("\r\ncd\r\n");
  QTest::newRow("Ctrl+X") << int(Qt::Key_X) << ctrl << QByteArray("\r\ncd\r\n");
  QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << QByteArray("\r\n\r\ncd\r\n");
}

void PlusMemoInputTest::onlyTheEditorsKeysChangeText() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(QByteArray, expected);
  TPlusMemo memo;
  memo.setBytes("ab\r\ncd\r\n");
  memo.setSelStart(0);
  memo.setSelLength(2);
  QTest::keyClick(&memo, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  QCOMPARE(memo.bytes(), expected);
}

QTEST_MAIN(PlusMemoInputTest)
#include "plusmemo_input_test.moc"
