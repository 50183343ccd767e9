// The editor control on a real X server (CTest starts this program under xvfb-run): the
// primary selection and the middle-click paste, which the offscreen platform does not have.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QtTest>

#include "editor/control/TPlusMemo.h"

using namespace orvane;

namespace {
// Bytes that a UTF-8 string or a line-end conversion would change: a Latin-1 letter, a NUL
// (where Scintilla's own middle-click paste cuts the text), a stray 0xFF, a lone LF and CR.
const QByteArray kRawBytes("caf\xE9 A\0B \xFF end\nnext\rlast", 25);

void showAndWait(TPlusMemo& memo) {
  memo.resize(500, 200);
  memo.show();
  QVERIFY(QTest::qWaitForWindowExposed(&memo));
}
}  // namespace

class PlusMemoX11Test : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { QVERIFY2(QApplication::clipboard()->supportsSelection(), "no primary selection here"); }
  void selectedBytesReachThePrimarySelection();
  void middleClickPastesExactBytesAtThePointer();
  void onlyTheSelectionMadeIsClaimed();
};

void PlusMemoX11Test::selectedBytesReachThePrimarySelection() {
  TPlusMemo source;
  source.setBytes(kRawBytes);
  showAndWait(source);
  QTest::keyClick(&source, Qt::Key_A, Qt::ControlModifier);
  QTRY_VERIFY(QApplication::clipboard()->mimeData(QClipboard::Selection) != nullptr);
  const QMimeData* primary = QApplication::clipboard()->mimeData(QClipboard::Selection);
  QCOMPARE(primary->data(QLatin1String(TPlusMemo::BytesMimeType)), kRawBytes);
  // Other programs get the text.
  QVERIFY(primary->hasText());
}

void PlusMemoX11Test::middleClickPastesExactBytesAtThePointer() {
  TPlusMemo source;
  source.setBytes(kRawBytes);
  showAndWait(source);
  QTest::keyClick(&source, Qt::Key_A, Qt::ControlModifier);
  QTRY_VERIFY(QApplication::clipboard()->mimeData(QClipboard::Selection) != nullptr);

  TPlusMemo target;
  target.setBytes("[]");
  showAndWait(target);
  // The pointer over the middle of "[]": between the two brackets.
  const int x = int(target.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, 1L));
  const int y = int(target.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, 1L));
  QTest::mouseClick(target.viewport(), Qt::MiddleButton, Qt::NoModifier, QPoint(x, y + 3));
  QCOMPARE(target.bytes(), "[" + kRawBytes + "]");
  // One undo step takes the whole paste back.
  target.undo();
  QCOMPARE(target.bytes(), QByteArray("[]"));
}

// A command that moves the caret far claims no passing selection on the way: the caret put
// after a pasted page once selected the whole page for a moment, and the claim copied it.
void PlusMemoX11Test::onlyTheSelectionMadeIsClaimed() {
  TPlusMemo memo;
  showAndWait(memo);
  QClipboard* clipboard = QApplication::clipboard();
  clipboard->clear(QClipboard::Selection);
  QTRY_VERIFY(!clipboard->ownsSelection());
  clipboard->setText(QStringLiteral("<p>pasted page</p>"), QClipboard::Clipboard);
  memo.paste();
  QCOMPARE(memo.bytes(), QByteArray("<p>pasted page</p>"));
  QCOMPARE(memo.caretPosition(), memo.textLength());
  QVERIFY(!clipboard->ownsSelection());
  // A selection the command does make is claimed, and only its own bytes.
  memo.setSelStart(3);
  memo.setSelLength(6);
  QTRY_VERIFY(clipboard->ownsSelection());
  QCOMPARE(clipboard->mimeData(QClipboard::Selection)->data(QLatin1String(TPlusMemo::BytesMimeType)),
           QByteArray("pasted"));
}

QTEST_MAIN(PlusMemoX11Test)
#include "plusmemo_x11_test.moc"
