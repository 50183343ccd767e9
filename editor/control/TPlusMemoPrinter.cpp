#include "editor/control/TPlusMemoPrinter.h"

#include <QPainter>
#include <QPrinterInfo>
#include <utility>
#include <vector>

#include "editor/control/TPlusMemo.h"
#include "platform/AppError.h"

namespace orvane {

using namespace ::platform;

TPlusMemoPrinter::TPlusMemoPrinter() : QsciPrinter(QPrinter::ScreenResolution) {
  FooterText = QStringLiteral("Page {p}");
  HeaderFooterFont = QFont(QStringLiteral("Courier New"));
  HeaderFooterFont.setStyleHint(QFont::TypeWriter);
  HeaderFooterFont.setPointSize(10);
  // The margins are ours (formatPage): the paint area is the whole sheet.
  setFullPage(true);
}

QString TPlusMemoPrinter::footerFor(int page) const {
  QString text = FooterText;
  return text.replace(QStringLiteral("{p}"), QString::number(page));
}

namespace {

// A style whose font was given in pixels has no point size, and Scintilla would print it at
// a nonsense size. For the time of a print such styles get the point size the screen shows;
// the guard puts the old values back.
class PrintableStyleSizes {
public:
  explicit PrintableStyleSizes(TPlusMemo& memo) : m_memo(memo) {
    const QFont font = memo.font();
    const double points =
        font.pixelSize() > 0 ? font.pixelSize() * 72.0 / qMax(1, memo.logicalDpiY()) : font.pointSizeF();
    for (unsigned long style = 0; style <= QsciScintillaBase::STYLE_MAX; ++style) {
      const long size = memo.SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZEFRACTIONAL, style);
      if (size > 0) continue;
      m_changed.emplace_back(style, size);
      memo.SendScintilla(QsciScintillaBase::SCI_STYLESETSIZEFRACTIONAL, style, long(points * 100));
    }
  }
  ~PrintableStyleSizes() {
    for (const auto& [style, size] : m_changed)
      m_memo.SendScintilla(QsciScintillaBase::SCI_STYLESETSIZEFRACTIONAL, style, size);
  }

private:
  TPlusMemo& m_memo;
  std::vector<std::pair<unsigned long, long>> m_changed;
};

// Pages are printed without the screen's line numbers.
class WithoutLineNumbers {
public:
  explicit WithoutLineNumbers(TPlusMemo& memo) : m_memo(memo), m_shown(memo.lineNumbersShown()) {
    m_memo.setLineNumbersShown(false);
  }
  ~WithoutLineNumbers() { m_memo.setLineNumbersShown(m_shown); }

private:
  TPlusMemo& m_memo;
  bool m_shown;
};

}  // namespace

void TPlusMemoPrinter::Print() {
  if (!PlusMemo) return;
  if (outputFileName().isEmpty()) {
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull()) throw AppError(QStringLiteral("There is no default printer currently selected"));
    setOutputFormat(QPrinter::NativeFormat);
    setPrinterName(printer.printerName());
  } else {
    setOutputFormat(QPrinter::PdfFormat);
  }
  setFromTo(0, 0);  // all pages
  QPainter painter;
  if (!painter.begin(this)) throw AppError(QStringLiteral("Printing failed: the printer could not be started"));
  // An empty document still gives a page with its header and footer.
  bool printed = true;
  if (PlusMemo->textLength() > 0) {
    const PrintableStyleSizes sizes(*PlusMemo);
    const WithoutLineNumbers plain(*PlusMemo);
    // Pages carry the highlighting as a whole styling gives it, not as the screen has it.
    PlusMemo->styleWholeText();
    printed = printRange(PlusMemo, painter);
  } else {
    QRect area(0, 0, width(), height());
    formatPage(painter, true, area, 1);
  }
  const bool ended = painter.end();
  if (!printed || !ended) throw AppError(QStringLiteral("Printing failed"));
}

void TPlusMemoPrinter::formatPage(QPainter& painter, bool drawing, QRect& area, int pagenr) {
  const double dpi = resolution();
  const int pageWidth = width();
  const int pageHeight = height();
  area = QRect(int(LeftMargin * dpi), int(TopMargin * dpi), pageWidth - int((LeftMargin + RightMargin) * dpi),
               pageHeight - int((TopMargin + BottomMargin) * dpi));
  if (!drawing) return;
  painter.save();
  painter.setFont(HeaderFooterFont);
  painter.setPen(Qt::black);
  const int lineHeight = painter.fontMetrics().height();
  if (!HeaderText.isEmpty()) {
    const QRect header(area.left(), int(HeaderOffset * dpi), area.width(), lineHeight);
    painter.drawText(header, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, HeaderText);
  }
  const QRect footer(area.left(), pageHeight - int(FooterOffset * dpi) - lineHeight, area.width(), lineHeight);
  painter.drawText(footer, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine, footerFor(pagenr));
  painter.restore();
}

}  // namespace orvane
