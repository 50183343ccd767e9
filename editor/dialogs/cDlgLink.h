#pragma once
#include <QDialog>

class QLineEdit;

namespace orvane {

// "Link": address, description and target of an A tag.
class TDlgLink : public QDialog {
  Q_OBJECT
public:
  explicit TDlgLink(QWidget* parent = nullptr);

  QLineEdit* EditURL;
  QLineEdit* EditDesc;
  QLineEdit* EditTarget;
};

}  // namespace orvane
