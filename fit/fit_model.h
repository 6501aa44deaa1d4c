// A local map placed in the plane rectangular system by its common points: the similarity
// (Helmert: a scale, a rotation, two shifts) or the affine transformation that carries the map's
// positions onto the surveyed ones with the least sum of squared residuals.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelko {

enum class FitModel { kHelmert, kAffine };

// "helmert" or "affine"; nullopt for any other text.
std::optional<FitModel> ParseFitModel(std::string_view text);
// The fewest common points the model is determined by.
int FitMinimumPoints(FitModel model);

// A common point: where the map has it, and where it was surveyed. Metres; x the easting, y the
// northing.
struct FitPair {
  double x, y;  // on the map
  double X, Y;  // surveyed
};

// X = a·x + b·y + c, Y = d·x + e·y + f. A Helmert transformation has a = e = s·cos θ and
// d = −b = s·sin θ.
struct Transform {
  double a = 1, b = 0, c = 0, d = 0, e = 1, f = 0;

  void Apply(double x, double y, double& X, double& Y) const {
    X = a * x + b * y + c;
    Y = d * x + e * y + f;
  }
  double Scale() const;            // of a Helmert transformation: s
  double RotationDegrees() const;  // ... and θ, anticlockwise from the map's east
};

struct FitResult {
  Transform transform;
  // By pair, the surveyed position less the transformed one (metres).
  std::vector<double> dx, dy;
  double rmse = 0;  // metres: the root of the mean squared distance
};

// The least-squares transformation of `model` from `pairs`, which must hold at least
// FitMinimumPoints(model). nullopt where the pairs do not determine it (all on one spot, or on
// one line for an affine one).
std::optional<FitResult> FitPairs(FitModel model, const std::vector<FitPair>& pairs);

}  // namespace zelko
