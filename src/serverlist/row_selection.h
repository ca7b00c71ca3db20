// The server list's selected row as the controllers see it: rows of the list's
// model, whatever order or filter the view shows them in.
#pragma once

namespace gavrix {

class RowSelection {
 public:
  virtual ~RowSelection() = default;
  // -1: none.
  virtual int selectedRow() const = 0;
  virtual void selectRow(int row) = 0;
};

}  // namespace gavrix
