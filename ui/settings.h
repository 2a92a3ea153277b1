#pragma once

// The program's fixed names and addresses, kept in one place.

#include <QString>

namespace kestrova::ui {

/// The application's title: the caption of every message box.
inline const QString kApplicationTitle = QStringLiteral("Kestrova 2005");

/// The maker of the program, as the main window's caption and the credits name him.
inline const QString kMakerName = QStringLiteral("Tarnwick");

/// The maker's web site: in the main window's caption and behind "Visit Tarnwick".
inline const QString kWebAddress = QStringLiteral("https://tarnwick.example.net/");

/// The author's e-mail address, behind "Mail to me" as a "mailto:" link.
inline const QString kMailAddress = QStringLiteral("tarnwick@tarnwick.example.net");

}  // namespace kestrova::ui
