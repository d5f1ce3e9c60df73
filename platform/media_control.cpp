/*
 * Builds the two kinds of reply, an answer and a failure.
 */
#include "platform/media_control.h"

#include <algorithm>

namespace platform {

MediaReply MediaAnswer(std::u16string_view text, std::size_t returnLength) {
    MediaReply reply;
    reply.buffer.assign(returnLength, u'\0');
    // For "stopped", length 4 gives "stop" and length 10 leaves three NULs.
    reply.buffer.replace(0, std::min(text.size(), returnLength), text.substr(0, returnLength));
    return reply;
}

MediaReply MediaError(int error) {
    MediaReply reply;
    reply.error = error;
    return reply;
}

}  // namespace platform
