/*
 * Holds the two windows and the status line as constant tables, and looks controls up in them.
 * Each table is built on the first call and then shared by reference for the rest of the program,
 * so a pointer that find or tabOrder takes from it stays good. The position of a control in its
 * table sets what lies above what, while its tabOrder number separately sets how the focus moves.
 */
#include "forms.h"

#include <algorithm>

#include "catalogue.h"
#include "layout.h"
#include "selector.h"
#include "texts.h"

namespace kestrova::window {

// Names are compared exactly, case included, and only within this form: "Button1" is Import in the
// main form but the visit button in the About form.
const Control* Form::find(std::string_view name) const {
  const auto found = std::find_if(controls.begin(), controls.end(),
                                  [name](const Control& control) { return control.name == name; });
  return found == controls.end() ? nullptr : &*found;
}

// The pointers lead into `controls`, so they hold only while that vector is unchanged. Hidden
// controls with a number are included: the main form's order has ePattern and eStartDir in places
// 4 and 5, before listaboots.
std::vector<const Control*> Form::tabOrder() const {
  std::vector<const Control*> order;
  for (const Control& control : controls) {
    if (control.tabOrder)
      order.push_back(&control);
  }
  // Stable, so controls with equal numbers would keep their order of creation.
  std::stable_sort(order.begin(), order.end(),
                   [](const Control* a, const Control* b) { return *a->tabOrder < *b->tabOrder; });
  return order;
}

const Form& MainForm() {
  static const Form form = [] {
    Form f;
    f.name = "Form1";
    f.caption = MainWindowCaption();
    f.outerSize = {496, 367};
    f.toolWindow = true;
    // The background "tlo" has to come first, since it covers the area in which the others lie and
    // would hide them if created later. The selector's items are views, not copies, so the texts
    // behind them must outlive the form.
    f.controls = {
        {.name = "tlo", .kind = ControlKind::Picture, .bounds = {0, 0, 467, 340}},
        {.name = "Obrazek",
         .kind = ControlKind::Picture,
         .bounds = {336, 213, 100, 100},
         .enabled = false,
         .proportional = true},
        {.name = "ePattern",
         .kind = ControlKind::Edit,
         .bounds = {264, 304, 65, 21},
         .text = std::string(kBallPattern),
         .tabOrder = 4,
         .visible = false},
        {.name = "eStartDir",
         .kind = ControlKind::Edit,
         .bounds = {264, 280, 65, 21},
         .text = std::string(kBallFolderText),
         .tabOrder = 5,
         .visible = false},
        {.name = "ComboBox1",
         .kind = ControlKind::EditableList,
         .bounds = {208, 82, 113, 21},
         .text = "5 - Standard",
         .tabOrder = 0,
         .items = {kSelectorTexts.begin(), kSelectorTexts.end()}},
        {.name = "Button1",
         .kind = ControlKind::Button,
         .bounds = {328, 80, 130, 28},
         .text = "Import",
         .tabOrder = 1},
        {.name = "Button2",
         .kind = ControlKind::Button,
         .bounds = {328, 128, 130, 28},
         .text = "Restore ID 5",
         .tabOrder = 2},
        {.name = "Button4",
         .kind = ControlKind::Button,
         .bounds = {328, 168, 130, 28},
         .text = "About",
         .tabOrder = 3},
        {.name = "listaboots",
         .kind = ControlKind::EditableList,
         .bounds = {208, 32, 249, 21},
         .tabOrder = 6},
    };
    return f;
  }();
  return form;
}

// The box spans x 156 to 322 and y 114 to 198, which keeps it below the selector (ending at y 103)
// and left of the buttons (starting at x 328). Moving any of these means checking the others.
const StatusLine& MainStatusLine() {
  // Over the three hints that the background draws in its green panel.
  static const StatusLine line{.bounds = {156, 114, 166, 84},
                               .background = {27, 65, 32},
                               .text = {255, 255, 255},
                               .indent = 6};
  return line;
}

const Form& AboutForm() {
  static const Form form = [] {
    Form f;
    f.name = "Form2";
    f.caption = "About...";
    f.outerSize = {414, 519};
    f.controls = {
        {.name = "Image1", .kind = ControlKind::Picture, .bounds = {16, 8, 217, 81}},
        {.name = "Memo1",
         .kind = ControlKind::MultiLineText,
         .bounds = {16, 96, 369, 345},
         .tabOrder = 0},
        {.name = "Button2",
         .kind = ControlKind::Button,
         .bounds = {160, 456, 75, 25},
         .text = "Ok",
         .tabOrder = 1},
        {.name = "Button1",
         .kind = ControlKind::Button,
         .bounds = {248, 56, 129, 25},
         .text = "Visit " + std::string(kMakerName),
         .tabOrder = 2},
        {.name = "Button3",
         .kind = ControlKind::Button,
         .bounds = {248, 16, 129, 25},
         .text = "Mail to me",
         .tabOrder = 3},
    };
    return f;
  }();
  return form;
}

}  // namespace kestrova::window
