// ParseSpotPage against a plain scan of the same text: the parse searches
// each field from its record's start, which must stay a small multiple of one
// pass over the page, never quadratic in the page size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "common/text.h"
#include "viewer/feed/spot_parser.h"

namespace {

// One record as the site's list page carries it: the tagged copy of the
// fields inside the visible table row, with `padding` characters of visible
// markup in its last cell (inside the record), then the next row.
std::u16string Record(long long serial, std::size_t padding) {
    const std::u16string id = common::ToText(serial);
    std::u16string pad = u"<FONT size=1 color=#CCCCCC>";
    while (pad.size() + 20 < padding) {
        pad += u"&NBSP;.<WBR>&NBSP;";
    }
    pad += u"</FONT>";
    return u"<TR class=spot onmouseover=\"this.className='hot'\"><TD nowrap><LINESTART><!--" +
           id +
           u"--></LINESTART><DATE>2026/12/20</DATE><TIME>13:45</TIME><FONT color=#333399>12/20 "
           u"13:45</FONT></TD><TD align=right><FREQ>7025.0</FREQ><B>7025.0</B></TD><TD>"
           u"<CALLSIGNTO>JA1ABC</CALLSIGNTO><A href=\"/search.asp?call=JA1ABC\">JA1ABC</A></TD>"
           u"<TD><QTH>100101</QTH>100101</TD><TD><QTHNAME>千代田区丸の内</QTHNAME>千代田区丸の内"
           u"</TD><TD><MODE>CW</MODE>CW</TD><TD><COMMENTS>5NN TNX &LT;QRP&GT; &AMP;73</COMMENTS>"
           u"5NN TNX &LT;QRP&GT; &AMP;73</TD><TD><CALLSIGNFROM>JH1XYZ</CALLSIGNFROM><A href=\""
           u"/search.asp?call=JH1XYZ\">JH1XYZ</A>" +
           pad + u"<LINEEND></TD></TR>\n";
}

std::u16string Page(std::size_t records, std::size_t padding) {
    std::u16string page = u"<TABLE class=list width=100% cellspacing=0>\n";
    for (std::size_t i = 0; i < records; ++i) {
        page += Record(240330 - static_cast<long long>(i), padding);
    }
    return page + u"</TABLE>\n";
}

// About 40 KB of page text: 25 records with their visible rows.
const std::u16string& RealisticPage() {
    static const std::u16string page = Page(25, 1000);
    return page;
}
// About 1 MB with many records; only the first 25 are read.
const std::u16string& ManyRecordsPage() {
    static const std::u16string page = Page(600, 1000);
    return page;
}
// About 1 MB in 25 records of about 40 KB each: the parse walks every
// record to its end looking for the announcement tag.
const std::u16string& LongRecordsPage() {
    static const std::u16string page = Page(25, 42000);
    return page;
}

void Parse(benchmark::State& state, const std::u16string& page) {
    for (auto _ : state) {
        auto records = viewer::ParseSpotPage(page);
        benchmark::DoNotOptimize(records.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(page.size() * sizeof(char16_t)));
    state.counters["records"] = static_cast<double>(viewer::ParseSpotPage(page).size());
    state.counters["page_kB"] = static_cast<double>(page.size() * sizeof(char16_t)) / 1000.0;
}

// The baseline: one pass over every character of the same text, out of line
// so that its instructions per call can be counted as the parser's are
// (bench/instructions-per-call).
[[gnu::noinline]] std::ptrdiff_t CountTagOpenings(const std::u16string& page) {
    return std::count(page.begin(), page.end(), u'<');
}

void PlainScan(benchmark::State& state, const std::u16string& page) {
    for (auto _ : state) {
        auto tags = CountTagOpenings(page);
        benchmark::DoNotOptimize(tags);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(page.size() * sizeof(char16_t)));
}

// A second reference: one search with the parser's own find helper for a
// tag that is not there, i.e. one pass at the helper's speed.
void OneSearch(benchmark::State& state, const std::u16string& page) {
    for (auto _ : state) {
        auto at = common::InStr(page, u"<NOSUCHTAG>");
        benchmark::DoNotOptimize(at);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(page.size() * sizeof(char16_t)));
}

void BM_ParseSpotPage_Realistic40k(benchmark::State& s) { Parse(s, RealisticPage()); }
void BM_PlainScan_Realistic40k(benchmark::State& s) { PlainScan(s, RealisticPage()); }
void BM_OneSearch_Realistic40k(benchmark::State& s) { OneSearch(s, RealisticPage()); }
void BM_ParseSpotPage_ManyRecords1M(benchmark::State& s) { Parse(s, ManyRecordsPage()); }
void BM_PlainScan_ManyRecords1M(benchmark::State& s) { PlainScan(s, ManyRecordsPage()); }
void BM_ParseSpotPage_LongRecords1M(benchmark::State& s) { Parse(s, LongRecordsPage()); }
void BM_PlainScan_LongRecords1M(benchmark::State& s) { PlainScan(s, LongRecordsPage()); }
void BM_OneSearch_LongRecords1M(benchmark::State& s) { OneSearch(s, LongRecordsPage()); }

}  // namespace

BENCHMARK(BM_ParseSpotPage_Realistic40k);
BENCHMARK(BM_PlainScan_Realistic40k);
BENCHMARK(BM_OneSearch_Realistic40k);
BENCHMARK(BM_ParseSpotPage_ManyRecords1M);
BENCHMARK(BM_PlainScan_ManyRecords1M);
BENCHMARK(BM_ParseSpotPage_LongRecords1M);
BENCHMARK(BM_PlainScan_LongRecords1M);
BENCHMARK(BM_OneSearch_LongRecords1M);
