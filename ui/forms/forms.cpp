#include "forms.h"

#include <algorithm>

#include "catalogue.h"
#include "layout.h"
#include "texts.h"

namespace kestrova::forms {

const Control* Form::find(std::string_view name) const {
  const auto found = std::find_if(controls.begin(), controls.end(),
                                  [name](const Control& control) { return control.name == name; });
  return found == controls.end() ? nullptr : &*found;
}

std::vector<const Control*> Form::tabOrder() const {
  std::vector<const Control*> order;
  for (const Control& control : controls) {
    if (control.tabOrder)
      order.push_back(&control);
  }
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
    f.controls = {
        {"tlo", ControlKind::Picture, {0, 0, 467, 340}, "", std::nullopt, true, true, {}},
        {"Obrazek",
         ControlKind::Picture,
         {336, 213, 100, 100},
         "",
         std::nullopt,
         true,
         false,
         {},
         true},
        {"ePattern",
         ControlKind::Edit,
         {264, 304, 65, 21},
         std::string(kBallPattern),
         4,
         false,
         true,
         {}},
        {"eStartDir",
         ControlKind::Edit,
         {264, 280, 65, 21},
         std::string(kBallFolderText),
         5,
         false,
         true,
         {}},
        {"ComboBox1",
         ControlKind::EditableList,
         {208, 82, 113, 21},
         "5 - Standard",
         0,
         true,
         true,
         {kSelectorTexts.begin(), kSelectorTexts.end()}},
        {"Button1", ControlKind::Button, {328, 80, 130, 28}, "Import", 1, true, true, {}},
        {"Button2", ControlKind::Button, {328, 128, 130, 28}, "Restore ID 5", 2, true, true, {}},
        {"Button4", ControlKind::Button, {328, 168, 130, 28}, "About", 3, true, true, {}},
        {"listaboots", ControlKind::EditableList, {208, 32, 249, 21}, "", 6, true, true, {}},
    };
    return f;
  }();
  return form;
}

const StatusLine& MainStatusLine() {
  // Over the three hints that the background draws in its green panel.
  static const StatusLine line{{156, 114, 166, 84}, {27, 65, 32}, {255, 255, 255}, 6};
  return line;
}

const Form& AboutForm() {
  static const Form form = [] {
    Form f;
    f.name = "Form2";
    f.caption = "About...";
    f.outerSize = {414, 519};
    f.controls = {
        {"Image1", ControlKind::Picture, {16, 8, 217, 81}, "", std::nullopt, true, true, {}},
        {"Memo1", ControlKind::MultiLineText, {16, 96, 369, 345}, "", 0, true, true, {}},
        {"Button2", ControlKind::Button, {160, 456, 75, 25}, "Ok", 1, true, true, {}},
        {"Button1",
         ControlKind::Button,
         {248, 56, 129, 25},
         "Visit " + std::string(kMakerName),
         2,
         true,
         true,
         {}},
        {"Button3", ControlKind::Button, {248, 16, 129, 25}, "Mail to me", 3, true, true, {}},
    };
    return f;
  }();
  return form;
}

}  // namespace kestrova::forms
