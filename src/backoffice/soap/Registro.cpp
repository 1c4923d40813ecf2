/*
 * Finds fields in a record's table and writes records and single elements in the services'
 * namespace. The templates in Registro.h call these helpers for each member, and Lector uses
 * Buscar while reading.
 */
#include "backoffice/soap/Registro.h"

#include <cctype>
#include <string_view>

#include "backoffice/soap/EspacioServicios.h"

namespace zarvo::backoffice::soap {

// Searches from pista and wraps around: with 3 fields and pista 2 it tries 2, 0, 1. A miss leaves
// pista alone, so an unknown element does not lose the place.
const Campo* DescriptorRegistro::Buscar(QStringView elemento, std::size_t& pista) const {
  const std::size_t n = campos.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (pista + i) % n;
    if (campos[j].nombre == elemento) {
      pista = j + 1;
      return &campos[j];
    }
  }
  return nullptr;
}

void EscribirRegistro(QXmlStreamWriter& xml, const DescriptorRegistro& descriptor, const void* registro,
                      const QString& elemento) {
  xml.writeStartElement(EspacioServicios(), elemento);
  // An optional field whose flag is off writes nothing.
  for (const Campo& campo : descriptor.campos) campo.escribir(xml, campo, registro);
  xml.writeEndElement();
}

namespace detalle {

void EscribirElemento(QXmlStreamWriter& xml, const QString& nombre, const QString& texto) {
  xml.writeStartElement(EspacioServicios(), nombre);
  EscribirTextoXml(xml, texto);
  xml.writeEndElement();
}

void EscribirNulo(QXmlStreamWriter& xml, const QString& nombre) {
  xml.writeStartElement(EspacioServicios(), nombre);
  xml.writeAttribute(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("nil"),
                     QStringLiteral("true"));
  xml.writeEndElement();
}

QString NombreItem(const Campo& campo, const DescriptorRegistro& item) {
  return campo.elementoItem.isEmpty() ? item.nombre : campo.elementoItem;
}

// "Id" and "IdCliente" match, "Identidad" does not, as a lower-case letter follows the prefix.
// "Precio" and "Cantidad" match anywhere in the name.
bool NombreRequerido(const char* elemento) {
  const std::string_view n(elemento);
  for (const std::string_view prefijo : {"CID", "ID", "Id"})
    if (n.starts_with(prefijo) &&
        (n.size() == prefijo.size() || std::isupper(static_cast<unsigned char>(n[prefijo.size()]))))
      return true;
  return n.find("Precio") != n.npos || n.find("precio") != n.npos || n.find("Cantidad") != n.npos ||
         n.find("cantidad") != n.npos;
}

}  // namespace detalle
}  // namespace zarvo::backoffice::soap
