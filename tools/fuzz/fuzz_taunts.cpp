// Reads and rewrites arbitrary autoexec.cfg bytes with arbitrary slot values
// and holds the result against the plain model of the tests: the rewrite
// replaces exactly the taunt lines whose value differs, reading it back gives
// the saved values, and a slot that holds no voice ID stops the save.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "config/TauntText.h"
#include "tests/config/TauntOracle.h"

namespace {

using namespace jibeloom;
namespace oracle = jibeloom::test::oracle;

// libFuzzer sees only a crash, so a failed check names itself on stderr and aborts.
[[noreturn]] void Violated(const char* what) {
    std::fprintf(stderr, "invariant violated: %s\n", what);
    std::abort();
}

void Check(bool ok, const char* what) {
    if (!ok) {
        Violated(what);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    CTauntSlots slots;
    bool allValid = true;
    for (const oracle::Key& key : oracle::kKeys) {
        std::string& slot = slots.*(key.member);
        // Case 0 leaves the slot empty, case 1 gives mostly numbers far outside the voice range,
        // case 2 stays within 10000 to 13757, and the default gives up to 16 raw bytes.
        switch (input.ConsumeIntegralInRange<int>(0, 3)) {
            case 0:
                break;
            case 1:
                slot = std::to_string(input.ConsumeIntegral<int>());
                break;
            case 2:
                slot = std::to_string(input.ConsumeIntegralInRange<int>(10000, 13757));
                break;
            default:
                slot = input.ConsumeRandomLengthString(16);
                break;
        }
        // An empty slot counts as valid: it asks for no change to its line.
        allValid = allValid && (slot.empty() || oracle::IsVoiceId(slot));
    }
    // Must come after the slots are drawn, as it uses up the input.
    const std::string file = input.ConsumeRemainingBytesAsString();

    CTauntSlots read;
    ReadTauntBytes(file, read);
    Check(oracle::SameSlots(read, oracle::Read(file, {})), "read differs from the model");

    const CTauntRewrite rewrite = RewriteTauntBytes(file, slots);
    if (!allValid) {
        // Checked first, because the next check dereferences badSlot. With several bad slots, any
        // one of them may be named.
        Check(rewrite.badSlot.has_value(), "a slot without a voice ID was accepted");
        Check(!oracle::IsVoiceId(slots.Slot(*rewrite.badSlot)) &&
                  !slots.Slot(*rewrite.badSlot).empty(),
              "a good slot was refused");
        return 0;
    }
    Check(!rewrite.badSlot.has_value(), "a voice ID was refused");
    const oracle::Rewrite expected = oracle::Save(file, slots);
    Check(rewrite.bytes == expected.bytes, "rewrite differs from the model");
    Check(rewrite.changedLines == expected.changedLines, "changed line count differs");

    CTauntSlots back;
    ReadTauntBytes(rewrite.bytes, back);
    for (const oracle::Key& key : oracle::kKeys) {
        const std::string& saved = slots.*(key.member);
        // A value can read back only if the file already had a line for its key, since the rewrite
        // adds none. Otherwise the slot must still read as it did before the save.
        if (!saved.empty() && oracle::HasLine(file, key.member)) {
            Check(back.*(key.member) == saved, "saved value does not read back");
        } else {
            Check(back.*(key.member) == read.*(key.member), "unsaved slot changed");
        }
    }
    // Saving the same slots again must find nothing left to change, so the count is 0 and the
    // bytes stay equal.
    const CTauntRewrite again = RewriteTauntBytes(rewrite.bytes, slots);
    Check(again.changedLines == 0 && again.bytes == rewrite.bytes, "second save changed the file");
    return 0;
}
