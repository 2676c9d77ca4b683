/*
 * Builds the keyboard's transfer sequences out of single commands. Each sequence that talks to the
 * keyboard takes the link's sequence lock first (WriteAll does so through WriteSections), runs its
 * commands in order and stops at the first failed Status. ReadBackWorker, ReadAll and
 * ReadStoredFields read through ReadJudged. It fills a copy of the caller's image and hands the
 * copy over only when CheckHeldFields accepts it, so an answer the keyboard cannot hold leaves the
 * caller's image as it was. Writes are refused whole by CheckSendable, then apply the Windows-key
 * lock to the image and send each requested section with its pauses. ReadSections writes straight
 * into the caller's image, with no copy and no check.
 */
#include "link/Sequences.h"

#include <functional>
#include <initializer_list>

#include "link/CommandSet.h"
#include "link/Commands.h"
#include "link/ReadChecks.h"

namespace solvane {
namespace {

using Step = std::function<Status()>;

// Runs the steps in list order and returns the first failing Status unchanged, so no later step
// runs, pauses included. An empty list gives Ok.
Status RunSteps(std::initializer_list<Step> steps) {
    for (const auto& step : steps) {
        if (auto status = step(); !status) {
            return status;
        }
    }
    return Status::Ok();
}

// The game mode value sent first by ReadBackWorker and ReadAll, and twice by FactoryResetSequence.
constexpr std::uint8_t kGameModeOn = 1;

// Lighting, game mode, report rate, key response, key map, key enable bitmap: the order both
// read sequences share.
Status ReadSettingsAndKeyMap(KeyboardLink& link, DeviceImage& image) {
    return RunSteps({
        [&] { return GetLighting(link, image); },
        [&] { return GetGameMode(link, image); },
        [&] { return GetReportRate(link, image); },
        [&] { return GetKeyResponse(link, image); },
        [&] { return GetKeyMap(link, image); },
        [&] { return GetKeyEnable(link, image); },
    });
}

// Reads blocks 0 up to kMacroBlockCount - 1 in order. A failure leaves that block and every later
// one with the bytes they had. The yield pause follows each block that arrived, the last one
// included.
Status ReadMacroBlocks(KeyboardLink& link, DeviceImage& image, bool yieldBetweenBlocks) {
    for (std::size_t n = 0; n < image::kMacroBlockCount; ++n) {
        if (auto status = GetMacroBlock(link, image, n); !status) {
            return status;
        }
        if (yieldBetweenBlocks) {
            link.Pause(pause_ms::kYield);
        }
    }
    return Status::Ok();
}

// Runs `read` into a copy of `image` and hands over what it read (all of it, or what arrived
// whole before a failure) unless the answer cannot be what the keyboard holds: then `image`
// keeps everything it had.
template <typename Read>
Status ReadJudged(DeviceImage& image, Read read) {
    // The read works on a copy, so the caller's image changes only at the hand-over below.
    DeviceImage answer = image;
    const Status status = read(answer);
    // The check runs even after a failed read, on whatever arrived before the failure.
    if (Status judged = CheckHeldFields(answer); !judged) {
        // A read that succeeded but holds an impossible value returns BadReply from the check, for
        // example report-rate step 223. A read that had already failed keeps its own failure. In
        // both cases the caller's image is not touched.
        return status ? judged : status;
    }
    // Reached only when the check passes, so a partial read that looks believable is handed over
    // even though `status` reports the failure.
    image = answer;
    return status;
}

// One macro block and the pause the full write makes after each.
Status WriteMacroBlock(KeyboardLink& link, const DeviceImage& image, std::size_t block) {
    // The pause follows only a block that was sent successfully; a failure returns at once.
    Status status = SetMacroBlock(link, image, block);
    if (status) {
        link.Pause(pause_ms::kWriteAllAfterMacroBlock);
    }
    return status;
}

}  // namespace

Status ReadBackWorker(KeyboardLink& link, DeviceImage& image, FirmwareVersion& firmware) {
    auto lock = link.LockForSequence();
    if (!lock) {
        return lock.status();
    }
    // Starts as the caller's value, so if GetVersion fails or never runs, `firmware` is written
    // back unchanged.
    FirmwareVersion answered = firmware;
    // The game mode and version commands run inside the judged read. Their failures come back
    // through ReadJudged like any read failure.
    Status status = ReadJudged(image, [&](DeviceImage& read) {
        return RunSteps({
            [&] { return SetGameMode(link, kGameModeOn); },
            [&]() -> Status {
                auto version = GetVersion(link);
                if (version) {
                    // Set only on success; the step's result is the version's status either way.
                    answered = version.value();
                }
                return version.status();
            },
            [&] { return ReadSettingsAndKeyMap(link, read); },
            [&] { return ReadMacroBlocks(link, read, true); },
        });
    });
    // A BadReply, whether from a command or from CheckHeldFields, discards the version. Any other
    // outcome, a later timeout included, keeps the version that did arrive.
    if (status.code() != ErrorCode::BadReply) {
        firmware = answered;  // only with an answer that was believed
    }
    return status;
}

// One version command under the lock: no game mode command and no held-value check.
Result<FirmwareVersion> ReadVersion(KeyboardLink& link) {
    auto lock = link.LockForSequence();
    if (!lock) {
        return lock.status();
    }
    return GetVersion(link);
}

// Unlike ReadJudged, this hands over nothing after a failed read. On success it hands over only
// the lighting, and only when CheckLighting accepts it.
Status ReadLighting(KeyboardLink& link, DeviceImage& image) {
    auto lock = link.LockForSequence();
    if (!lock) {
        return lock.status();
    }
    DeviceImage answer = image;
    if (Status read = GetLighting(link, answer); !read) {
        return read;
    }
    if (Status judged = CheckLighting(answer.lighting()); !judged) {
        return judged;
    }
    image.setLighting(answer.lighting());
    return Status::Ok();
}

Status ReadAll(KeyboardLink& link, DeviceImage& image) {
    auto lock = link.LockForSequence();
    if (!lock) {
        return lock.status();
    }
    return ReadJudged(image, [&](DeviceImage& read) {
        return RunSteps({
            [&] { return SetGameMode(link, kGameModeOn); },
            [&] {
                // The pause is a step of its own, so it follows only a successful SetGameMode.
                link.Pause(pause_ms::kReadAllAfterGameMode);
                return Status::Ok();
            },
            [&] { return ReadSettingsAndKeyMap(link, read); },
            [&] { return ReadMacroBlocks(link, read, false); },
        });
    });
}

// The same reads as ReadAll, with the macro blocks read without yields, but with no game mode
// command before them.
Status ReadStoredFields(KeyboardLink& link, DeviceImage& image) {
    auto lock = link.LockForSequence();
    if (!lock) {
        return lock.status();
    }
    return ReadJudged(image, [&](DeviceImage& read) {
        return RunSteps({
            [&] { return ReadSettingsAndKeyMap(link, read); },
            [&] { return ReadMacroBlocks(link, read, false); },
        });
    });
}

// Judges AsSent(image), the image as it would go out, rather than `image` itself. It needs neither
// the link nor its lock.
Status CheckSendable(const DeviceImage& image) {
    if (const auto unheld = DescribeUnheldValues(AsSent(image)); !unheld.empty()) {
        return {ErrorCode::InvalidArgument,
                "nothing was sent: the configuration holds what the keyboard cannot: " + unheld};
    }
    return Status::Ok();
}

Status WriteAll(KeyboardLink& link, DeviceImage& image) {
    // Every section, in its order and with its pauses: the write of what differs, of everything.
    return WriteSections(link, image, AllSections());
}

// The order matters: lock, open link, sendable check, then ApplyWinLockToBitmap, then the sections
// in the order given. An empty span still applies the lock to the bitmap and returns Ok.
Status WriteSections(KeyboardLink& link, DeviceImage& image, std::span<const ImageDifference> sections) {
    auto lock = link.LockForSequence();
    if (!lock) {
        return lock.status();
    }
    // Checked before any command, so a closed link sends nothing.
    if (!link.IsOpen()) {
        return {ErrorCode::NoKeyboard, "no keyboard is connected"};
    }
    // A refused image is neither sent nor changed, because the bitmap is altered only after this
    // check.
    if (Status holdable = CheckSendable(image); !holdable) {
        return holdable;
    }
    // Changes the caller's image. Afterwards it matches what was sent, which is what
    // WriteAllVerified compares the read-back against.
    ApplyWinLockToBitmap(image);
    for (const ImageDifference& section : sections) {
        Status status;
        switch (section.section) {
            case ImageSection::Lighting: status = SetLighting(link, image.lighting()); break;
            case ImageSection::GameMode: status = SetGameMode(link, image.gameMode()); break;
            case ImageSection::ReportRate: status = SetReportRate(link, image.reportRateStep()); break;
            case ImageSection::KeyResponse: status = SetKeyResponse(link, image.keyResponse()); break;
            case ImageSection::KeyMap:
                status = SetKeyMap(link, image);
                if (status) {
                    link.Pause(pause_ms::kWriteAllAfterKeyMap);
                }
                break;
            case ImageSection::KeyEnable:
                status = SetKeyEnable(link, image);
                if (status) {
                    link.Pause(pause_ms::kWriteAllAfterKeyEnable);
                }
                break;
            // `section.block` is used only for macro blocks; every other section ignores it.
            case ImageSection::MacroBlock: status = WriteMacroBlock(link, image, section.block); break;
        }
        if (!status) {
            return status;
        }
    }
    return Status::Ok();
}

// Reads straight into `image` with no copy and no held-value check. A failure leaves the sections
// read before it already in the image.
Status ReadSections(KeyboardLink& link, DeviceImage& image, std::span<const ImageDifference> sections) {
    auto lock = link.LockForSequence();
    if (!lock) {
        return lock.status();
    }
    for (const ImageDifference& section : sections) {
        Status status;
        switch (section.section) {
            case ImageSection::Lighting: status = GetLighting(link, image); break;
            case ImageSection::GameMode: status = GetGameMode(link, image); break;
            case ImageSection::ReportRate: status = GetReportRate(link, image); break;
            case ImageSection::KeyResponse: status = GetKeyResponse(link, image); break;
            case ImageSection::KeyMap: status = GetKeyMap(link, image); break;
            case ImageSection::KeyEnable: status = GetKeyEnable(link, image); break;
            case ImageSection::MacroBlock: status = GetMacroBlock(link, image, section.block); break;
        }
        if (!status) {
            return status;
        }
    }
    return Status::Ok();
}

Status FactoryResetSequence(KeyboardLink& link) {
    auto lock = link.LockForSequence();
    if (!lock) {
        return lock.status();
    }
    // One settle pause, shared by the three places it follows. A failed command stops the sequence
    // before its settle and everything after it.
    auto settle = [&] {
        link.Pause(pause_ms::kFactoryResetSettle);
        return Status::Ok();
    };
    return RunSteps({
        [&] { return FactoryReset(link); },
        settle,
        [&] { return SetGameMode(link, kGameModeOn); },
        settle,
        [&] { return SetGameMode(link, kGameModeOn); },
        settle,
    });
}

}  // namespace solvane
