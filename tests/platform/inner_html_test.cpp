// The default document mode's serialisation every shell applies to a newer
// engine's body text, so the announcement capture and the list parser see the
// site's own spelling of tags and simple attribute values.

#include "platform/inner_html.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DefaultModeSerialisation, TagsAndSimpleValuesComeAsTheSiteWritesThem) {
    struct Case {
        std::u16string engine;
        std::u16string expected;
    };
    const Case cases[] = {
        {u"<linestart><!--250060--></linestart><annaunce>営業</annaunce>", u"<LINESTART><!--250060--></LINESTART><ANNAUNCE>営業</ANNAUNCE>"},
        {u"ルールは <a href=\"/help/\">ヘルプ</a><br>", u"ルールは <A href=/help/>ヘルプ</A><BR>"},
        {u"<div id=\"records\" style=\"display:none\">", u"<DIV id=records style=display:none>"},
        {u"<p title=\"a > b <i>\" class=\"\">1 &lt; 2</p>", u"<P title=\"a > b <i>\" class=\"\">1 &lt; 2</P>"},
        {u"<a href=\"x.html?a=1&amp;b=2\">", u"<A href=\"x.html?a=1&amp;b=2\">"},
        {u"<input disabled value='ok'>", u"<INPUT disabled value=ok>"},
        {u"<!-- <b>kept</b> -->x<br>", u"<!-- <b>kept</b> -->x<BR>"},
        {u"3 < 4 <", u"3 < 4 <"},
        {u"<a href=\"open", u"<A href=\"open"},
        // Text already as the control in its default mode gives it comes through as it is.
        {u"<A href=/help/>ヘルプ</A><BR><FONT color=#ff0000>", u"<A href=/help/>ヘルプ</A><BR><FONT color=#ff0000>"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::DefaultModeSerialisation(c.engine), c.expected);
}

}  // namespace
