/*
 * Writes one multipart text field, e.g. name "model": boundary line, disposition line, blank line,
 * value.
 */
#include "services/speech/FormField.h"

void appendFormField(QByteArray& data, const QString& name, const QString& value, const QString& boundary)
{
    data += "--" + boundary.toUtf8() + "\r\n";
    data += "Content-Disposition: form-data; name=\"" + name.toUtf8() + "\"\r\n\r\n";
    data += value.toUtf8() + "\r\n";
}
