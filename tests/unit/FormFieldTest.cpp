/*
 * Checks that appendFormField appends one multipart part (boundary, Content-Disposition, blank
 * line, value, CRLF) after existing bytes, writes QString values as UTF-8 and adds no closing
 * boundary.
 */
#include "services/speech/FormField.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

TEST(FormFieldTest, AppendsBoundaryDispositionAndValueWithoutClosingTheForm)
{
    QByteArray data = "existing";
    appendFormField(data, "title", "hello", "XYZ");
    EXPECT_EQ(data, QByteArray("existing--XYZ\r\nContent-Disposition: form-data; name=\"title\"\r\n\r\nhello\r\n"));

    appendFormField(data, QStringLiteral("note"), QStringLiteral("Zürich"), "XYZ");
    EXPECT_TRUE(data.endsWith("--XYZ\r\nContent-Disposition: form-data; name=\"note\"\r\n\r\nZ\xc3\xbcrich\r\n"));
}
