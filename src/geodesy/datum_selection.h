#pragma once
// Which transformation joins two datums, and running it over the working points.
// The coordinate-system database decides: in datums.ini the source datum's
// section holds one key per target datum whose value is a transformation method
// name, and the method's text chooses the runner.

#include <string>
#include <string_view>

namespace marquill {

enum class TransformationRunner {
  None,         // nothing to run: the points go on as they are
  NADCON,       // NADCON_RUN_Transformation(method)
  GEOCON,       // GEOCON_RUN_Transformation(method), GEOCON11 included
  HTDP,         // HTDP_RUN_Transformation(method)
  VertconUp,    // Vertcon_RUN_Transformation(true): NGVD 29 to NAVD 88
  VertconDown,  // Vertcon_RUN_Transformation(false): NAVD 88 to NGVD 29
  GeoidIntg,    // Geoid_RUN_Intg(method)
};

// What the database says about a pair, before anything is shown or run.
struct TransformationChoice {
  enum class Outcome {
    Run,               // run `Runner` (None: go on without change)
    SameEllipsoid,     // no method, one ellipsoid: ask whether to go on unchanged
    NoTransformation,  // no method for the pair
    UnknownMethod,     // a method the selection does not know
  };
  Outcome Decision = Outcome::Run;
  TransformationRunner Runner = TransformationRunner::None;
  std::string Method;
};

TransformationChoice CoordConvert_SELECT_HorizontalTransformation(std::string_view sourceDatum,
                                                                  std::string_view targetDatum);
TransformationChoice CoordConvert_SELECT_VerticalTransformation(std::string_view sourceDatum,
                                                                std::string_view targetDatum);

// The horizontal transformation from one datum to another over the working
// points: True when the points may go on (transformed, or unchanged by the user's
// choice or by the method's kind), False after a message when the conversion
// must stop.
bool CoordConvert_RUN_HorizontalTransformation(std::string_view sourceDatum,
                                               std::string_view targetDatum);
// The same for vertical datums; no prompt here.
bool CoordConvert_RUN_VerticalTransformation(std::string_view sourceDatum,
                                             std::string_view targetDatum);

}  // namespace marquill
