#pragma once
// Resource identifiers shared by the resource script and the program.
#define IDB_LEFT_PICTURE 101
#define IDR_LICENCE 102
#define IDR_BRAND 103
