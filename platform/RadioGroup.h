#pragma once
// A captioned group of radio buttons with one chosen index (-1 for none).
#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

namespace platform {

class RadioGroup : public QGroupBox {
  Q_OBJECT
public:
  explicit RadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr, int columns = 1);
  int itemIndex() const;
  void setItemIndex(int index);
  int count() const;
  QString itemText(int index) const;
signals:
  void itemIndexChanged(int index);

private:
  QButtonGroup m_group;
};

}  // namespace platform
