/*
 * Wraps each keyboard command in the feature-report exchange it needs over KeyboardLink. Reads go
 * through SingleRead (command, pause, one reply) or BlockRead (command, acknowledgement, data
 * reports) and store what they get into DeviceImage. Writes send the command with its parameters,
 * then any data reports, each with the pause the keyboard needs. Every function returns at its
 * first failed step, and the later steps are not sent.
 */
#include "link/CommandSet.h"

#include "link/Commands.h"

namespace solvane {
namespace {

// Offsets into the 8 reply bytes (reply byte k of the report is index k - 1).
constexpr std::size_t ReplyByte(std::size_t reportByte) { return reportByte - 1; }

// Set feature, pause, Get feature, and a second pause where the command has one.
Result<FeatureReply> SingleRead(KeyboardLink& link, std::uint8_t command, int pauseBefore,
                                int pauseAfter) {
    // A failed send returns its status without pausing or reading.
    if (auto sent = link.SendCommand(command); !sent) {
        return sent;
    }
    link.Pause(pauseBefore);
    auto reply = link.ReadReply();
    // The second pause follows only a successful reply; kNoPause (-1) skips it.
    if (reply && pauseAfter >= 0) {
        link.Pause(pauseAfter);
    }
    return reply;
}

// A pause value SingleRead takes as "no second pause".
constexpr int kNoPause = -1;

// Set feature announcing the block, Get feature as the keyboard's acknowledgement, then the
// announced data reports with no pauses. Reports still queued from before (another program's
// reads, a read that timed out) would be taken for the block's, so they go first.
Status BlockRead(KeyboardLink& link, std::uint8_t command, CommandParameters parameters,
                 std::span<std::uint8_t> block) {
    if (auto discarded = link.DiscardQueuedInput(); !discarded) {
        return discarded;
    }
    if (auto sent = link.SendCommand(command, parameters); !sent) {
        return sent;
    }
    // Only the acknowledgement's arrival matters; its bytes are not used.
    if (auto ack = link.ReadReply(); !ack) {
        return ack.status();
    }
    return link.ReadDataReports(block);
}

Status SingleWrite(KeyboardLink& link, std::uint8_t command, CommandParameters parameters,
                   int pause) {
    if (auto sent = link.SendCommand(command, parameters); !sent) {
        return sent;
    }
    link.Pause(pause);
    return Status::Ok();
}

}  // namespace

Result<FirmwareVersion> GetVersion(KeyboardLink& link) {
    auto reply = SingleRead(link, CMD_GET_VERSION, pause_ms::kSingleRead, pause_ms::kSingleRead);
    if (!reply) {
        return reply.status();
    }
    // Report bytes 2 and 3 (indices 1 and 2) are the major and minor numbers.
    return FirmwareVersion{reply.value()[ReplyByte(2)], reply.value()[ReplyByte(3)]};
}

Status GetReportRate(KeyboardLink& link, DeviceImage& image) {
    auto reply = SingleRead(link, CMD_GET_REPORT_RATE, pause_ms::kSingleRead, pause_ms::kSingleRead);
    // On failure the image is left unchanged, and the status is still returned.
    if (reply) {
        image.setReportRateStep(reply.value()[ReplyByte(2)]);
    }
    return reply.status();
}

Status GetKeyResponse(KeyboardLink& link, DeviceImage& image) {
    auto reply = SingleRead(link, CMD_GET_KEY_RESPONSE, pause_ms::kSingleRead, pause_ms::kSingleRead);
    if (reply) {
        image.setKeyResponse(reply.value()[ReplyByte(2)]);
    }
    return reply.status();
}

Status GetLighting(KeyboardLink& link, DeviceImage& image) {
    auto reply = SingleRead(link, CMD_GET_LIGHTING, pause_ms::kSingleRead, kNoPause);
    if (reply) {
        const auto& r = reply.value();
        // Report bytes 3 to 7 carry effect, speed, brightness, aux and direction; the speed is
        // converted back to the slider step the image holds.
        image.setLighting({r[ReplyByte(3)], SpeedStepFromKeyboard(r[ReplyByte(4)]), r[ReplyByte(5)],
                           r[ReplyByte(6)], r[ReplyByte(7)]});
    }
    return reply.status();
}

Status GetGameMode(KeyboardLink& link, DeviceImage& image) {
    // Game mode has its own longer read pause and no pause after the reply.
    auto reply = SingleRead(link, CMD_GET_GAME_MODE, pause_ms::kGameModeRead, kNoPause);
    if (reply) {
        image.setGameMode(reply.value()[ReplyByte(2)]);
    }
    return reply.status();
}

Status GetKeyMap(KeyboardLink& link, DeviceImage& image) {
    return BlockRead(link, CMD_GET_KEY_MAP, {}, image.keyMapBlock());
}

Status GetKeyEnable(KeyboardLink& link, DeviceImage& image) {
    // p3 gives the bitmap's byte count; the Windows-key lock is derived only after the whole
    // bitmap has been read.
    auto status = BlockRead(link, CMD_GET_KEY_ENABLE, {.p3 = kKeyEnableByteCount},
                            image.keyEnableBitmap());
    if (status) {
        image.setWinLockOn(WinLockFromBitmap(image.keyEnableBitmap()));
    }
    return status;
}

Status GetMacroBlock(KeyboardLink& link, DeviceImage& image, std::size_t block) {
    // p2 carries the block number. macroBlock is evaluated before BlockRead runs, so a block
    // number of 32 or more throws before anything is sent.
    return BlockRead(link, CMD_GET_MACRO_BLOCK,
                     {.p2 = static_cast<std::uint8_t>(block), .p3 = 0}, image.macroBlock(block));
}

Status SetReportRate(KeyboardLink& link, std::uint8_t step) {
    return SingleWrite(link, CMD_SET_REPORT_RATE, {.p1 = step}, pause_ms::kSingleWrite);
}

Status SetKeyResponse(KeyboardLink& link, std::uint8_t value) {
    return SingleWrite(link, CMD_SET_KEY_RESPONSE, {.p1 = value}, pause_ms::kSingleWrite);
}

Status SetLighting(KeyboardLink& link, const LightingValues& l) {
    return SingleWrite(link, CMD_SET_LIGHTING,
                       {.p1 = 0, .p2 = l.effect, .p3 = SpeedStepToKeyboard(l.speed),
                        .p4 = l.brightness, .p5 = l.aux, .p6 = l.direction},
                       pause_ms::kSingleWrite);
}

Status SetGameMode(KeyboardLink& link, std::uint8_t value) {
    return SingleWrite(link, CMD_SET_GAME_MODE, {.p1 = value}, pause_ms::kGameModeWrite);
}

Status SetKeyMap(KeyboardLink& link, const DeviceImage& image) {
    // p3 announces how many data reports follow.
    if (auto sent = link.SendCommand(CMD_SET_KEY_MAP, {.p3 = kKeyMapReportCount}); !sent) {
        return sent;
    }
    link.Pause(pause_ms::kKeyMapBefore);
    const auto block = image.keyMapBlock();
    // The block goes out in payload-sized reports from offset 0 with no pause between them; a
    // failed write stops the rest.
    for (std::size_t offset = 0; offset < block.size(); offset += kDataPayloadSize) {
        if (auto written = link.WriteDataReport(block.subspan(offset, kDataPayloadSize)); !written) {
            return written;
        }
    }
    link.Pause(pause_ms::kKeyMapAfter);
    return Status::Ok();
}

Status SetKeyEnable(KeyboardLink& link, const DeviceImage& image) {
    if (auto sent = link.SendCommand(CMD_SET_KEY_ENABLE, {.p3 = kKeyEnableByteCount}); !sent) {
        return sent;
    }
    link.Pause(pause_ms::kKeyEnableBefore);
    // The bitmap goes as one data report, with no pause after it.
    return link.WriteDataReport(image.keyEnableBitmap());
}

Status SetMacroBlock(KeyboardLink& link, const DeviceImage& image, std::size_t block) {
    // Throws std::out_of_range for a block of 32 or more before any command is sent.
    const auto bytes = image.macroBlock(block);
    if (auto sent = link.SendCommand(CMD_SET_MACRO_BLOCK,
                                     {.p2 = static_cast<std::uint8_t>(block),
                                      .p3 = kMacroBlockReportCount});
        !sent) {
        return sent;
    }
    // Each of the three reports gets its own pause before it.
    constexpr int kPauseBefore[kMacroBlockReportCount] = {
        pause_ms::kMacroBeforeFirst, pause_ms::kMacroBeforeSecond, pause_ms::kMacroBeforeThird};
    for (std::size_t report = 0; report < kMacroBlockReportCount; ++report) {
        link.Pause(kPauseBefore[report]);
        if (auto written = link.WriteDataReport(bytes.subspan(report * kDataPayloadSize, kDataPayloadSize));
            !written) {
            return written;
        }
    }
    link.Pause(pause_ms::kMacroAfter);
    return Status::Ok();
}

Status FactoryReset(KeyboardLink& link) {
    // Sent with no pause and no reply read.
    return link.SendCommand(CMD_FACTORY_RESET, {.p1 = kFactoryResetParameter});
}

}  // namespace solvane
