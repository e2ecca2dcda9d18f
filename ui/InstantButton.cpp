#include "ui/InstantButton.h"

namespace jibeloom {

CInstantButton::CInstantButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

}  // namespace jibeloom
