/*
 * Fits a Helmert or affine transformation to pairs of positions by least squares. FitPairs moves
 * both sides to their centroids, gathers sums of products, solves for a, b, d and e in closed
 * form, and gets the shifts c and f last, from the centroids. It then sends the pairs through the
 * result to get the residuals, which stand in the order of the pairs.
 */
#include "fit/fit_model.h"

#include <cmath>
#include <numbers>

namespace zelko {

std::optional<FitModel> ParseFitModel(std::string_view text) {
  if (text == "helmert") return FitModel::kHelmert;
  if (text == "affine") return FitModel::kAffine;
  return std::nullopt;
}

// A pair gives two equations: four unknowns need two pairs, six need three.
int FitMinimumPoints(FitModel model) { return model == FitModel::kHelmert ? 2 : 3; }

double Transform::Scale() const { return std::hypot(a, d); }

double Transform::RotationDegrees() const { return std::atan2(d, a) * 180 / std::numbers::pi; }

std::optional<FitResult> FitPairs(FitModel model, const std::vector<FitPair>& pairs) {
  const size_t n = pairs.size();
  if (n < static_cast<size_t>(FitMinimumPoints(model))) return std::nullopt;
  // About the centroids, whose coordinates are hundreds of kilometres: the sums of squares of
  // the offsets keep their digits.
  double cx = 0, cy = 0, cX = 0, cY = 0;
  for (const FitPair& p : pairs) cx += p.x, cy += p.y, cX += p.X, cY += p.Y;
  cx /= n, cy /= n, cX /= n, cY /= n;
  double sxx = 0, syy = 0, sxy = 0, sxX = 0, syY = 0, sxY = 0, syX = 0;
  for (const FitPair& p : pairs) {
    const double x = p.x - cx, y = p.y - cy, X = p.X - cX, Y = p.Y - cY;
    sxx += x * x, syy += y * y, sxy += x * y;
    sxX += x * X, syY += y * Y, sxY += x * Y, syX += y * X;
  }
  Transform t;
  if (model == FitModel::kHelmert) {
    // X = p·x − q·y, Y = q·x + p·y about the centroids.
    const double norm = sxx + syy;
    if (norm <= 1e-12) return std::nullopt;
    // The pairs (0,0) to (10,10) and (1,0) to (10,11) give a norm of 0.5, sxY 0.5 and the other
    // three sums 0, so p = 0 and q = 1: a quarter turn anticlockwise.
    const double p = (sxX + syY) / norm, q = (sxY - syX) / norm;
    t.a = p, t.b = -q, t.d = q, t.e = p;
  } else {
    // Two independent 2×2 normal equations with the same matrix.
    const double det = sxx * syy - sxy * sxy;
    if (det <= 1e-12 * sxx * syy || det <= 0) return std::nullopt;  // on one line
    t.a = (sxX * syy - syX * sxy) / det;
    t.b = (syX * sxx - sxX * sxy) / det;
    t.d = (sxY * syy - syY * sxy) / det;
    t.e = (syY * sxx - sxY * sxy) / det;
  }
  t.c = cX - t.a * cx - t.b * cy;
  t.f = cY - t.d * cx - t.e * cy;
  FitResult result;
  result.transform = t;
  double sum = 0;
  for (const FitPair& p : pairs) {
    double X, Y;
    t.Apply(p.x, p.y, X, Y);
    result.dx.push_back(p.X - X);
    result.dy.push_back(p.Y - Y);
    sum += (p.X - X) * (p.X - X) + (p.Y - Y) * (p.Y - Y);
  }
  // With the fewest pairs the fit is exact and this is zero but for rounding, however good or bad
  // the points are.
  result.rmse = std::sqrt(sum / static_cast<double>(n));
  return result;
}

}  // namespace zelko
