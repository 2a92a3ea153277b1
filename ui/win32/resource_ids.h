#pragma once

// The program's resources (resources.rc): its icon, its pictures and the credits text.

#define IDI_KESTROVA 1
#define IDR_BACKGROUND 101
#define IDR_LOGO 102
#define IDR_CREDITS 103
