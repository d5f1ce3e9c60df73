// The CP932 codec on a cluster list page of about 100 KB: tags and numbers in
// ASCII, place names and remarks in kanji, kana and half-width katakana.

#include "common/cp932.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Appends whole rows until the page reaches 98,000 UTF-16 units. The size is checked before each
// row, so the result runs over by up to one row plus the closing tag. The limit counts units, not
// CP932 bytes: kanji and kana take two bytes each there, so the encoded page is larger.
std::u16string ListPage() {
    const std::u16string names[] = {u"東京都港区", u"北海道札幌市中央区", u"道の駅 たかの", u"大阪府堺市",
                                    u"ﾓｰﾋﾞﾙ運用中 ①"};
    std::u16string page = u"<TABLE class=\"list\">";
    for (int i = 0; page.size() < 98000; ++i) {
        // One varying digit keeps the serial at seven digits whatever the row: row 12 gives
        // 2123456 and names[2]. The modulus 5 below has to match the length of names.
        page += u"<TR><TD><!--<LINESTART>" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) +
                u"123456</LINESTART>--><DATE>2026/12/20</DATE><TIME>10:15</TIME><FREQ>7,025.0</FREQ>"
                u"<CALLSIGNTO>JA1ZZZ/1</CALLSIGNTO><QTH>1001</QTH><QTHNAME>" +
                names[i % 5] + u"</QTHNAME><MODE>CW</MODE><COMMENTS>cq test ～ 599 ありがとう</COMMENTS>"
                               u"<CALLSIGNFROM>JH8ZZZ</CALLSIGNFROM><LINEEND></TD></TR>\r\n";
    }
    return page + u"</TABLE>";
}

void BM_EncodeCp932(benchmark::State& state) {
    const std::u16string page = ListPage();
    // Encoded once outside the timing just to learn the output size. Throughput is counted in
    // CP932 bytes here and in the decoder's run, so the two rates compare directly.
    const std::size_t bytes = common::EncodeCp932(page).size();
    for (auto _ : state) benchmark::DoNotOptimize(common::EncodeCp932(page));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["page_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeCp932);

void BM_DecodeCp932(benchmark::State& state) {
    const std::string page = common::EncodeCp932(ListPage());
    for (auto _ : state) benchmark::DoNotOptimize(common::DecodeCp932(page));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
    state.counters["page_bytes"] = static_cast<double>(page.size());
}
BENCHMARK(BM_DecodeCp932);

// One character CP932 cannot hold sends a page through the slower path.
void BM_EncodeCp932WithOneUnmappable(benchmark::State& state) {
    // The euro sign comes after the closing tag, so all the text before it is mappable.
    const std::u16string page = ListPage() + u"€";
    const std::size_t bytes = common::EncodeCp932(page).size();
    for (auto _ : state) benchmark::DoNotOptimize(common::EncodeCp932(page));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_EncodeCp932WithOneUnmappable);

}  // namespace
