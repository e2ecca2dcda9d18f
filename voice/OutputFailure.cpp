#include "voice/OutputFailure.h"

#include <utility>

namespace jibeloom {

namespace {

// GStreamer's resource errors and the code of a busy device
// (GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_BUSY: GStreamer's ABI).
constexpr std::string_view kGstResourceError = "gst-resource-error-quark";
constexpr int kGstResourceBusy = 4;

}  // namespace

OutputFailure ClassifyGstOutputError(std::string_view domain, int code,
                                     std::string_view sinkFactory) {
    if (domain == kGstResourceError && code == kGstResourceBusy) {
        return OutputFailure::Busy;
    }
    // The sound server's own sinks fail when there is no server to talk to.
    if (sinkFactory == "pulsesink" || sinkFactory == "pipewiresink") {
        return OutputFailure::NoSoundServer;
    }
    return OutputFailure::NoDevice;
}

CMessage OutputFailureMessage(OutputFailure failure, std::string said) {
    if (said.empty() || (said.back() != '.' && said.back() != '!' && said.back() != '?')) {
        said += '.';
    }
    switch (failure) {
        case OutputFailure::Busy:
            return MakeMessage(MessageId::OutputDeviceBusy, std::move(said));
        case OutputFailure::NoSoundServer:
            return MakeMessage(MessageId::OutputNoSoundServer, std::move(said));
        case OutputFailure::NoDevice:
            break;
    }
    return MakeMessage(MessageId::OutputNoDevice, std::move(said));
}

}  // namespace jibeloom
