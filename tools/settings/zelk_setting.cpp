// zelk-setting FOLDER FILE SECTION KEY           prints the stored value
// zelk-setting FOLDER FILE SECTION KEY VALUE     stores VALUE
// zelk-setting FOLDER FILE SECTION KEY VALUE --if-missing
//                                                stores VALUE only when the key is missing
// Arguments are UTF-8. Scripts use this instead of editing the INI text
// themselves, so they read and write exactly as the programs do.
#include <cstdio>
#include <string>
#include <string_view>

#include "common/settings_store.h"
#include "common/text.h"

int main(int argc, char** argv) {
    if (argc < 5 || argc > 7 || (argc == 7 && std::string_view(argv[6]) != "--if-missing")) {
        std::fprintf(stderr, "usage: zelk-setting FOLDER FILE SECTION KEY [VALUE [--if-missing]]\n");
        return 2;
    }
    common::SettingsStore store(common::FromUtf8(argv[1]), common::FromUtf8(argv[2]));
    const std::u16string section = common::FromUtf8(argv[3]);
    const std::u16string key = common::FromUtf8(argv[4]);
    if (argc == 5) {
        const std::u16string value = store.ReadSetting(section, key);
        if (value == section) return 1;  // missing
        std::printf("%s\n", common::ToUtf8(value).c_str());
        return 0;
    }
    if (argc == 7 && store.ReadSetting(section, key) != section) return 0;
    return store.WriteSetting(section, key, common::FromUtf8(argv[5])) ? 0 : 1;
}
