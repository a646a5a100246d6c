#pragma once

#include <QByteArray>
#include <QString>

// Appends one text field of a multipart/form-data body to `data`: the boundary line, the
// Content-Disposition line with a blank line after it, and the value, each ended by CR LF, all in
// UTF-8. The closing boundary line is left to the caller.
void appendFormField(QByteArray& data, const QString& name, const QString& value, const QString& boundary);
