// The two forms as data: every control of both windows with its kind, place, size, text and tab
// order as the windows are designed, and the tab order that the front ends follow.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms.h"
#include "layout.h"
#include "selector.h"

namespace kestrova::window {
namespace {

struct Row {
  const char* name;
  ControlKind kind;
  Rect bounds;
  const char* text;
  int tabOrder;  // -1: none
  bool visible;
};

void ExpectControls(const Form& form, const std::vector<Row>& rows) {
  ASSERT_EQ(form.controls.size(), rows.size()) << form.name;
  for (size_t i = 0; i < rows.size(); ++i) {
    const Control& control = form.controls[i];
    const Row& row = rows[i];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(control.name, row.name) << "created in this order";
    EXPECT_EQ(control.kind, row.kind);
    EXPECT_EQ(control.bounds, row.bounds);
    EXPECT_EQ(control.text, row.text);
    EXPECT_EQ(control.tabOrder.value_or(-1), row.tabOrder);
    EXPECT_EQ(control.visible, row.visible);
  }
}

std::vector<std::string> TabNames(const Form& form) {
  std::vector<std::string> names;
  for (const Control* control : form.tabOrder())
    names.push_back(control->name);
  return names;
}

TEST(FormsTest, TheMainWindowAsDesigned) {
  const Form& form = MainForm();
  EXPECT_EQ(form.name, "Form1");
  EXPECT_EQ(form.caption, "Kestrova 2005 by Tarnwick https://tarnwick.example.net/");
  EXPECT_EQ(form.outerSize, (Size{496, 367}));
  EXPECT_TRUE(form.toolWindow);
  ExpectControls(
      form,
      {
          {"tlo", ControlKind::Picture, {0, 0, 467, 340}, "", -1, true},
          {"Obrazek", ControlKind::Picture, {336, 213, 100, 100}, "", -1, true},
          {"ePattern", ControlKind::Edit, {264, 304, 65, 21}, "*.bmp", 4, false},
          {"eStartDir", ControlKind::Edit, {264, 280, 65, 21}, ".\\Qubrin\\", 5, false},
          {"ComboBox1", ControlKind::EditableList, {208, 82, 113, 21}, "5 - Standard", 0, true},
          {"Button1", ControlKind::Button, {328, 80, 130, 28}, "Import", 1, true},
          {"Button2", ControlKind::Button, {328, 128, 130, 28}, "Restore ID 5", 2, true},
          {"Button4", ControlKind::Button, {328, 168, 130, 28}, "About", 3, true},
          {"listaboots", ControlKind::EditableList, {208, 32, 249, 21}, "", 6, true},
      });
  EXPECT_EQ(TabNames(form), (std::vector<std::string>{"ComboBox1", "Button1", "Button2", "Button4",
                                                      "ePattern", "eStartDir", "listaboots"}));
  // The preview takes no mouse input and is stretched with its proportions kept.
  EXPECT_FALSE(form.find("Obrazek")->enabled);
  EXPECT_TRUE(form.find("Obrazek")->proportional);
  EXPECT_FALSE(form.find("tlo")->proportional);
  const std::vector<std::string_view> selector = form.find("ComboBox1")->items;
  EXPECT_EQ(selector,
            (std::vector<std::string_view>(kSelectorTexts.begin(), kSelectorTexts.end())));
  EXPECT_TRUE(form.find("listaboots")->items.empty());
  EXPECT_EQ(form.find("Button3"), nullptr);
}

TEST(FormsTest, TheAboutWindowAsDesigned) {
  const Form& form = AboutForm();
  EXPECT_EQ(form.name, "Form2");
  EXPECT_EQ(form.caption, "About...");
  EXPECT_EQ(form.outerSize, (Size{414, 519}));
  EXPECT_FALSE(form.toolWindow);
  ExpectControls(
      form, {
                {"Image1", ControlKind::Picture, {16, 8, 217, 81}, "", -1, true},
                {"Memo1", ControlKind::MultiLineText, {16, 96, 369, 345}, "", 0, true},
                {"Button2", ControlKind::Button, {160, 456, 75, 25}, "Ok", 1, true},
                {"Button1", ControlKind::Button, {248, 56, 129, 25}, "Visit Tarnwick", 2, true},
                {"Button3", ControlKind::Button, {248, 16, 129, 25}, "Mail to me", 3, true},
            });
  EXPECT_EQ(TabNames(form), (std::vector<std::string>{"Memo1", "Button2", "Button1", "Button3"}));
}

TEST(FormsTest, EveryControlLiesInsideItsWindowsClientArea) {
  // The client area is the outer size less a frame; 8 px across and 27 px down is more than
  // any window manager here takes.
  for (const Form* form : {&MainForm(), &AboutForm()}) {
    for (const Control& control : form->controls) {
      EXPECT_GE(control.bounds.x, 0) << control.name;
      EXPECT_GE(control.bounds.y, 0) << control.name;
      EXPECT_LE(control.bounds.right(), form->outerSize.width - 8) << control.name;
      EXPECT_LE(control.bounds.bottom(), form->outerSize.height - 27) << control.name;
    }
  }
}

}  // namespace
}  // namespace kestrova::window
