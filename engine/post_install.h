#pragma once
// What follows a successful extraction: shortcuts to the installed program
// and the database components (MDAC 2.6, Jet 4.0) for an older ADO.
#include <functional>
#include <string>

#include "installer_ui.h"

namespace setup {

// The file-system path of a special folder (CSIDL_...), empty when it cannot be resolved.
using SpecialFolderLookup = std::function<std::string(int csidl)>;

// Links to destination\AppEXE named AppTitle on the desktop and in a Programs
// folder named AppTitle, in the common folders or, when those cannot be
// resolved, the user's. A folder or link that cannot be made is simply
// missing; only a shell link object that cannot be had raises (EOSError).
void CreateShortcuts(const std::string& destination);
void CreateShortcuts(const std::string& destination, const SpecialFolderLookup& folderLookup);

// The installed ADO's version ("adodb.connection", property "Version", read
// with the user's decimal separator); 0 when any step fails.
double GetAdoVersion();

// Runs MDAC_TYP.EXE and JETSP3E.EXE from the installer's folder, one after
// the other, when the installed ADO is older than 2.6, reporting the progress
// in the status text and a child that does not run with a message.
void InstallDatabaseComponents(InstallerUI& ui);

// A floating number written with `decimalSeparator`: optional blanks and sign,
// digits with at most one separator, an optional exponent. False when the
// text is not such a number.
bool TextToFloat(const std::string& text, char decimalSeparator, double& value);

} // namespace setup
