#pragma once

#include <QString>

// How the Scenes page names an application that has no desktop entry on this machine, from its id alone.
namespace ApplicationName {

// The id's last dot-separated part that is not a generic word (desktop, app, application or client, in
// any letter case), with its first letter raised: "org.telegram.desktop" is "Telegram". An id of
// generic words only is named by its last one, so that the name is never empty while the id is not.
QString fromId(const QString& id);

} // namespace ApplicationName
