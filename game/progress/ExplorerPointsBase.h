// What the progress systems use of the explorer points, which the world keeps: adding points
// (a quiz record) and reading the total (the badges for point totals).
#pragma once

class ExplorerPointsBase {
public:
    // The points in use, set by the world's explorer points while they live; null when none.
    static ExplorerPointsBase* s_pInstance;

    // Adds the value of that point type count times (a total below 0 becomes 0).
    virtual void AddPoints(int type, unsigned count) = 0;
    virtual unsigned GetTotalPoints() const = 0;

protected:
    ExplorerPointsBase() = default;
    ~ExplorerPointsBase() = default;
};
