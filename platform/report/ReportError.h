#pragma once

#include <QString>
#include <exception>

namespace report {

// Error numbers of a report run. Windows trap them and hand the number to GestioneErroreStampa.
namespace err {
constexpr int FileNotFound = 20504;  // the report definition is not in the working folder
constexpr int FormulaError = 20515;  // the selection formula cannot be read or names an unknown field
constexpr int BadDefinition = 20525; // the report definition cannot be read
constexpr int NoPrinter = 20526;     // no printer installed or defined
constexpr int DatabaseError = 20599; // the report's data could not be read
constexpr int PrintFailed = 20545;   // the printer refused the job
} // namespace err

// An error of a report run: its number and an Italian description.
struct ReportError : std::exception {
    ReportError(int number, QString text) : number(number), text(std::move(text)) {}
    const char* what() const noexcept override { return "report error"; }

    int number;
    QString text;
};

} // namespace report
