// The window of numira-conv, on plain Qt Widgets; the conversions themselves are conversions.cpp.
#include "conv/conv_window.h"

#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "conv/conversions.h"
#include "conv/decimal_mark.h"

namespace {

// Units a quantity starts with: the pair a user most often wants.
struct DefaultPair {
  conv::Quantity quantity;
  // Positions in the quantity's unit table in conversions.cpp. Nothing ties them to the unit
  // names, so a unit inserted or moved there needs these numbers adjusted as well.
  int from, to;
};
// FillUnits searches this by quantity, so the order of the rows is free. A quantity without a row
// would start with its first unit on both sides.
constexpr DefaultPair kDefaults[] = {
    {conv::Quantity::InterestRate, 7, 0},  // nominal monthly to effective
    {conv::Quantity::Period, 4, 0},        // years to days
    {conv::Quantity::Length, 7, 3},        // miles to kilometres
    {conv::Quantity::Area, 8, 3},          // acres to hectares
    {conv::Quantity::Volume, 7, 1},        // US gallons to litres
    {conv::Quantity::Mass, 6, 2},          // pounds to kilograms
    {conv::Quantity::Temperature, 1, 0},   // Fahrenheit to Celsius
};

}  // namespace

ConvWindow::ConvWindow(QWidget* parent) : QWidget(parent) {
  setWindowTitle("Numira Conversion Calculator");

  // The items must stay in the order of conv::Quantities(): FillUnits and Recompute use the
  // selected index directly as an index into that span.
  quantity_ = new QComboBox;
  quantity_->setObjectName("quantity");
  for (const conv::QuantityInfo& info : conv::Quantities())
    quantity_->addItem(info.name);

  value_ = new QLineEdit("1");
  value_->setObjectName("value");

  from_ = new QComboBox;
  from_->setObjectName("from");
  to_ = new QComboBox;
  to_->setObjectName("to");

  periods_ = new QSpinBox;
  periods_->setObjectName("periods");
  // The lower end keeps the number above 0, which Convert demands of a custom compounding.
  periods_->setRange(1, 1000000);
  periods_->setValue(12);

  basis_ = new QComboBox;
  basis_->setObjectName("basis");
  // Recompute knows the basis by position: index 1 is the 360-day year, any other index the
  // 365-day year.
  basis_->addItem("365-day year");
  basis_->addItem("360-day year");

  result_ = new QLabel;
  result_->setObjectName("result");
  result_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  result_->setMinimumWidth(220);
  QFont big = result_->font();
  big.setPointSizeF(big.pointSizeF() * 1.5);
  big.setBold(true);
  result_->setFont(big);

  auto* form = form_ = new QFormLayout;
  form->addRow("&Convert:", quantity_);
  form->addRow("&Value:", value_);
  form->addRow("&From:", from_);
  form->addRow("&To:", to_);
  form->addRow("Custom &periods a year:", periods_);
  form->addRow("&Day basis:", basis_);
  form->addRow("Result:", result_);

  auto* swap = new QPushButton("&Swap");
  swap->setObjectName("swap");
  copy_ = new QPushButton("C&opy");
  copy_->setObjectName("copy");
  copy_->setDefault(true);
  auto* close = new QPushButton("Close");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(swap);
  buttons->addStretch();
  buttons->addWidget(copy_);
  buttons->addWidget(close);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);

  // The handlers are connected only now, when the widgets exist and hold their first values, so
  // filling them above runs nothing. The call of FillUnits further down then loads the units and
  // computes the first result.
  connect(quantity_, &QComboBox::currentIndexChanged, this, [this] { FillUnits(); });
  connect(value_, &QLineEdit::textChanged, this, [this] { Recompute(); });
  connect(value_, &QLineEdit::returnPressed, this, [this] { Copy(); });
  connect(from_, &QComboBox::currentIndexChanged, this, [this] { Recompute(); });
  connect(to_, &QComboBox::currentIndexChanged, this, [this] { Recompute(); });
  connect(periods_, &QSpinBox::valueChanged, this, [this] { Recompute(); });
  connect(basis_, &QComboBox::currentIndexChanged, this, [this] { Recompute(); });
  connect(swap, &QPushButton::clicked, this, [this] { Swap(); });
  connect(copy_, &QPushButton::clicked, this, [this] { Copy(); });
  connect(close, &QPushButton::clicked, this, &QWidget::close);

  FillUnits();
  value_->setFocus();
  value_->selectAll();
}

void ConvWindow::FillUnits() {
  const conv::QuantityInfo& info =
      conv::Quantities()[static_cast<size_t>(quantity_->currentIndex())];
  // Clearing and filling a combo box changes its current index, and each change would run
  // Recompute on half-filled lists. The blockers last until the function returns, which is why
  // Recompute is called by hand at the end.
  const QSignalBlocker blockFrom(from_), blockTo(to_);
  from_->clear();
  to_->clear();
  for (const conv::Unit& unit : info.units) {
    from_->addItem(unit.name);
    to_->addItem(unit.name);
  }
  for (const DefaultPair& pair : kDefaults) {
    if (pair.quantity != info.quantity) continue;
    from_->setCurrentIndex(pair.from);
    to_->setCurrentIndex(pair.to);
  }
  // The custom compounding matters to rates only, the day basis to periods only.
  form_->setRowVisible(periods_, info.quantity == conv::Quantity::InterestRate);
  form_->setRowVisible(basis_, info.quantity == conv::Quantity::Period);
  Recompute();
}

// Derives the result afresh from the widgets at each call, so a handler has nothing to pass. The
// stored text is emptied first: each path that finds no number then leaves it empty, and Copy ends
// up disabled.
void ConvWindow::Recompute() {
  resultText_.clear();
  // The custom number of periods counts only when one side uses it.
  const auto units = conv::Quantities()[static_cast<size_t>(quantity_->currentIndex())].units;
  // An empty combo box reports index -1, so the range is tested before the table is read.
  // Quantities other than rates have no unit with this factor, which leaves the field disabled for
  // them.
  auto custom = [&](int index) {
    return index >= 0 && static_cast<size_t>(index) < units.size() &&
           units[static_cast<size_t>(index)].factor == conv::kCustomPeriods;
  };
  periods_->setEnabled(custom(from_->currentIndex()) || custom(to_->currentIndex()));
  // The calculator's settings may change while the converter is open: read at every change.
  const char decimal = conv::CalculatorDecimal();
  value_->setPlaceholderText(QString("a number, \"%1\" as the decimal mark").arg(QChar(decimal)));
  const std::optional<double> value = conv::ParseNumber(value_->text().toStdString(), decimal);
  QString shown;
  // An empty field shows an empty result rather than an error, so that the user can clear it and
  // type anew without a message.
  if (!value) {
    shown = value_->text().trimmed().isEmpty() ? QString() : "Not a number";
  } else {
    conv::Options options;
    options.customPeriodsPerYear = periods_->value();
    options.dayBasis =
        basis_->currentIndex() == 1 ? conv::DayBasis::Days360 : conv::DayBasis::Days365;
    const auto quantity =
        conv::Quantities()[static_cast<size_t>(quantity_->currentIndex())].quantity;
    const conv::Result result =
        conv::Convert(quantity, from_->currentIndex(), to_->currentIndex(), *value, options);
    // Only a converted number reaches `resultText_`. Messages go to the label alone, so a text
    // such as "Below absolute zero" cannot be copied as a result.
    if (result.ok) {
      resultText_ = QString::fromStdString(conv::FormatNumber(result.value, decimal));
      shown = resultText_;
    } else {
      shown = result.error;
    }
  }
  result_->setText(shown);
  copy_->setEnabled(!resultText_.isEmpty());
}

void ConvWindow::Swap() {
  // The old unit is saved before it is overwritten. With `from_` blocked, the moment when both
  // sides show the same unit is not computed; the change of `to_` then recomputes once. If both
  // units were equal already, nothing changes and no new result is needed.
  const int from = from_->currentIndex();
  const QSignalBlocker block(from_);
  from_->setCurrentIndex(to_->currentIndex());
  to_->setCurrentIndex(from);  // recomputes
}

void ConvWindow::Copy() {
  // Enter in the value field comes here directly, past the disabled Copy button, so this test is
  // what keeps the clipboard's contents when there is no result.
  if (resultText_.isEmpty()) return;
  QGuiApplication::clipboard()->setText(resultText_);
}
