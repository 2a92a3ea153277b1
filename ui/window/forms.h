#pragma once

// The two windows as data: each control's name, kind, place, size, text and tab order, in the
// order in which the controls are created (later ones lie above earlier ones). A front end builds
// its widgets from these tables and gives them these names.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "geometry.h"

namespace kestrova::window {

enum class ControlKind {
  Picture,        // shows one picture; takes no keyboard focus
  Edit,           // single-line edit
  EditableList,   // drop-down list with an editable text
  Button,         // push button: Space and Enter press it when it has the focus
  MultiLineText,  // multi-line text with a vertical scroll bar; Tab and Shift+Tab leave it
};

// Each member has a default, so that a row of the forms' tables names only what differs.
struct Control {
  std::string name{};
  ControlKind kind = ControlKind::Picture;
  Rect bounds{};       // within the window's client area
  std::string text{};  // caption, edit text or the list's text at start
  std::optional<int> tabOrder{};
  bool visible = true;
  bool enabled = true;                    // false: takes no mouse input
  std::vector<std::string_view> items{};  // an editable list's items at start
  bool proportional = false;  // a picture scaled to fit its box with its aspect ratio kept
};

struct Form {
  std::string name;     // "Form1", "Form2"
  std::string caption;  // the window's title
  Size outerSize;       // the frame's size, title bar included
  bool toolWindow = false;
  std::vector<Control> controls;

  /// The control named `name`; null when the form has none of that name.
  const Control* find(std::string_view name) const;
  /// The controls that take part in the tab order, in that order.
  std::vector<const Control*> tabOrder() const;
};

/// A colour by its red, green and blue parts.
struct Colour {
  int red = 0;
  int green = 0;
  int blue = 0;
  friend bool operator==(const Colour&, const Colour&) = default;
};

/// The main window's status line (the running step of an import or restore, or what the window
/// has to say about the data folder): shown only while it has a text, over the panel that the
/// background gives there, in the panel's colours, bold, wrapped and centred from top to bottom,
/// `indent` pixels in from its left edge.
struct StatusLine {
  Rect bounds;
  Colour background;
  Colour text;
  int indent = 0;
};
const StatusLine& MainStatusLine();

/// The forms' font: this family at this pixel height.
inline constexpr std::string_view kFormFontFamily = "MS Sans Serif";
inline constexpr int kFormFontPixels = 11;

/// The main window (TForm1): background, preview, the hidden pattern and folder edits, the ID
/// selector, Import, Restore, About and the ball list.
const Form& MainForm();

/// The About window (TForm2): logo, credits text, Ok, "Visit Tarnwick" and "Mail to me".
const Form& AboutForm();

}  // namespace kestrova::window
