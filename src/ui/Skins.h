#pragma once

#include <QString>
#include <QStringList>

namespace brindle::ui
{

// The looks the program offers, by the names stored in the settings file. A name we do not
// know (a skin from another installation) shows the first, light one.
QStringList skinNames();
// Applies a skin to the whole application; returns the name actually applied.
QString applySkin(const QString& name);
// What paints the skins, shown on the options page.
QString skinEngineVersion();

} // namespace brindle::ui
