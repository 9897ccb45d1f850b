// Boxes and grid cells that take no more text than the table column behind
// them holds, counted in Big5 bytes (a Chinese character counts two), so that
// nothing typed is cut off unseen when the value is stored.
#pragma once

#include <QValidator>

class QAbstractItemView;
class QLineEdit;

namespace vyr {

// Refuses a text longer than maxBytes Big5 bytes.
class Big5LengthValidator : public QValidator {
 public:
  Big5LengthValidator(int maxBytes, QObject* parent);
  State validate(QString& input, int& pos) const override;

 private:
  int maxBytes_;
};

// The box takes at most maxBytes; 0 or less leaves it without a limit.
void LimitBig5Length(QLineEdit* edit, int maxBytes);
// The cells of the column edit with that limit, or with their own length
// when they already hold more. The column's cells edit in a plain line (any
// delegate of the column is replaced).
void LimitColumnBig5Length(QAbstractItemView* grid, int column, int maxBytes);

}  // namespace vyr
