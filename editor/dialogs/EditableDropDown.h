#pragma once
// A drop-down whose text may also be typed; typing never adds items to the list.
#include <QComboBox>
#include <QStringList>

QComboBox* editableDropDown(QWidget* parent, const QString& name, const QStringList& items, const QString& text);
