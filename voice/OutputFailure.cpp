#include "voice/OutputFailure.h"

#include <utility>

namespace jibeloom {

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
