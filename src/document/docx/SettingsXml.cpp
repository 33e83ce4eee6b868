#include "document/docx/DocxParts.h"

namespace DocxParts {
QByteArray settingsXml(bool embedsFonts)
{
    QByteArray out =
        QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                          "<w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                          "<w:zoom w:percent=\"100\"/>");
    // Word keeps the embedded faces when it saves the document again, still cut down to the characters used.
    if (embedsFonts)
        out += "<w:embedTrueTypeFonts/><w:saveSubsetFonts/>";
    out += QByteArrayLiteral(
        "<w:defaultTabStop w:val=\"420\"/>"
        "<w:characterSpacingControl w:val=\"compressPunctuation\"/>"
        "<w:compat><w:compatSetting w:name=\"compatibilityMode\" w:uri=\"http://schemas.microsoft.com/office/word\" "
        "w:val=\"15\"/></w:compat>"
        "<w:themeFontLang w:val=\"en-US\" w:eastAsia=\"zh-CN\"/>"
        "</w:settings>");
    return out;
}
} // namespace DocxParts
