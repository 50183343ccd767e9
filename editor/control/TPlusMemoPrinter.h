#pragma once
// The printing companion of the editor control: prints a document with its highlighting
// colours, a header line (left-aligned, near the top edge) and a centred "Page {p}"
// footer, inside margins given in inches. It prints to the system's default printer, or
// to a PDF file when an output file name is set.
#include <Qsci/qsciprinter.h>

#include <QFont>
#include <QString>

namespace orvane {

class TPlusMemo;

class TPlusMemoPrinter : public QsciPrinter {
public:
  TPlusMemoPrinter();

  TPlusMemo* PlusMemo = nullptr;  // the document printed

  // Margins of the text, in inches from the paper's edges.
  double LeftMargin = 1.0;
  double RightMargin = 1.0;
  double TopMargin = 1.0;
  double BottomMargin = 1.0;
  // The header's top edge and the footer's bottom edge, in inches from the paper's edges.
  double HeaderOffset = 0.4;
  double FooterOffset = 0.75;
  QString HeaderText;  // nothing is printed for an empty header
  QString FooterText;  // "{p}" stands for the page number, counted from 1
  QFont HeaderFooterFont;

  // Prints all pages of `PlusMemo`. Raises an AppError when there is no printer or the
  // printing system fails; the document is never changed.
  void Print();

  // The footer of page `page`.
  QString footerFor(int page) const;

protected:
  void formatPage(QPainter& painter, bool drawing, QRect& area, int pagenr) override;
};

}  // namespace orvane
