#include "cli/pieces/DryRunListing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using snipora::Piece;

namespace {

// Scripts read these listings: the columns, keys and null for a text not given are fixed.
TEST(DryRunListing, ListsNumberStartEndLengthNameAndTags) {
    std::vector<Piece> pieces(2);
    pieces[0].end = snipora::CutPoint{61500, false};
    pieces[0].tags.title = "One \"1\"";
    pieces[1].start = snipora::CutPoint{61500, false};
    pieces[1].tags = {"Two", "Band", "", "Album", "", ""};
    const std::vector<std::string> names = {"/out/01.mp3", "/out/02 \xFF.mp3"};
    // 1:02:03.004 and 43/44 of a millisecond: times are rounded down.
    const snipora::AudioLength audio{164184520, 44100};

    EXPECT_EQ(snipora::PiecesToText(pieces, names, audio),
              "Piece\tStart\tEnd\tLength\tName\tTags\n"
              "1\t0:00:00.000\t0:01:01.500\t0:01:01.500\t/out/01.mp3\tTitle=One \"1\"\n"
              "2\t0:01:01.500\t1:02:03.004\t1:01:01.504\t/out/02 \xFF.mp3\t"
              "Title=Two; Performer=Band; Album=Album\n");
    EXPECT_EQ(snipora::PiecesToJson(pieces, names, audio),
              "{\"SampleRate\": 44100, \"Pieces\": ["
              "{\"Number\": 1, \"Start\": \"0:00:00.000\", \"End\": \"0:01:01.500\", "
              "\"Length\": \"0:01:01.500\", \"StartSample\": 0, \"EndSample\": 2712150, "
              "\"Samples\": 2712150, \"Name\": \"/out/01.mp3\", \"Tags\": {\"Title\": "
              "\"One \\\"1\\\"\", \"Performer\": null, \"Songwriter\": null, \"Album\": null, "
              "\"Date\": null, \"Genre\": null}}, "
              "{\"Number\": 2, \"Start\": \"0:01:01.500\", \"End\": \"1:02:03.004\", "
              "\"Length\": \"1:01:01.504\", \"StartSample\": 2712150, \"EndSample\": 164184520, "
              "\"Samples\": 161472370, \"Name\": \"/out/02 \xEF\xBF\xBD.mp3\", \"Tags\": "
              "{\"Title\": \"Two\", \"Performer\": \"Band\", \"Songwriter\": null, \"Album\": "
              "\"Album\", \"Date\": null, \"Genre\": null}}]}\n");
}

} // namespace
