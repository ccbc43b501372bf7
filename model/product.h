#ifndef PRODUCT_H
#define PRODUCT_H

// Who makes the configurator and what it is called: the names the window's
// settings store and the data folder (the backups before WRITE) are found
// under. The window and dizctl share them, so either finds the other's backups.
namespace Product {
constexpr char Organization[] = "Derorar";
constexpr char Application[] = "Diz";
} // namespace Product

#endif // PRODUCT_H
